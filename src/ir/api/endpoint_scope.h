// What the parts of one endpoint's lowering share: the document, the operation, the request name that
// synthesized type names start from, the endpoint's inline lowering context and the literal writer.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ir/api/parameter_examples.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct EndpointScope {
  const openapi::OpenApi& document;
  const openapi::Operation& operation;
  std::string request_name;  // "{}Request" of the operation's name stem
  OperationLoweringContext& context;
  const std::vector<TypeDefinition>& finished_definitions;
  const PythonLiteralWriter& literal;
  bool synthetic_examples = false;
  // How many operations of the document send each body reference (their first schema-bearing entry).
  const std::map<std::string, std::size_t>* body_reference_uses = nullptr;
};

}  // namespace tolvane::ir
