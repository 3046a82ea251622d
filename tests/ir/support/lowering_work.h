// The working state of a document lowering as the driver has it before the body passes: the component types,
// the endpoints of `paths` and the namespaced pairs they made.
#pragma once

#include <string>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/endpoint_variants.h"
#include "ir/api/lowering_work.h"
#include "ir/types/example_literal.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir::testing {

inline LoweringWork lowered_work(const openapi::OpenApi& document) {
  LoweringWork work(lower_component_types(document, {}, LoweringSpread{}.least_components));
  EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      document, work.types.definitions, {},
      [](const json::Value& value, bool int64) { return ExampleLiteral::of_python(value, int64); });
  inputs.merge_memo = work.types.merge_memo;
  work.endpoints = lower_endpoints(inputs, work.namespaced).endpoints;
  dedupe_namespaced_types(work.namespaced);
  return work;
}

inline std::vector<std::string> definition_names(const std::vector<TypeDefinition>& definitions) {
  std::vector<std::string> names;
  for (const TypeDefinition& definition : definitions) names.push_back(type_name_of(definition));
  return names;
}

}  // namespace tolvane::ir::testing
