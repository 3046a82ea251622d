// The working state of a document lowering as the driver has it before the body passes: the component types
// and every endpoint of `paths`, the two halves of an operation split by its stream condition included.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/lowering_work.h"
#include "ir/api/stream_variants.h"
#include "naming/python_literal.h"
#include "openapi/model/open_api.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir::testing {

inline LoweringWork lowered_work(const openapi::OpenApi& document) {
  LoweringWork work(lower_component_types(document));
  const EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      document, work.types.definitions,
      [](const json::Value& value, bool int64) { return naming::python_literal_int64(value, int64); });
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const std::vector<StreamVariant> halves = split_stream_variants(*operation, method, path);
      if (halves.empty()) {
        work.endpoints.push_back(lower_endpoint(inputs, path, method, *operation, work.namespaced));
        continue;
      }
      for (const StreamVariant& half : halves) {
        Endpoint endpoint = lower_endpoint(inputs, path, method, half.operation, work.namespaced);
        place_stream_variant(half, work.types.definitions, endpoint, work.namespaced);
        work.endpoints.push_back(std::move(endpoint));
      }
    }
  }
  return work;
}

inline std::vector<std::string> definition_names(const std::vector<TypeDefinition>& definitions) {
  std::vector<std::string> names;
  for (const TypeDefinition& definition : definitions) names.push_back(type_name_of(definition));
  return names;
}

}  // namespace tolvane::ir::testing
