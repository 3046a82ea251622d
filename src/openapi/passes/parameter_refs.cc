// Parameter references resolved, and path-level parameters merged into every operation of their path item.
#include "openapi/passes/parameter_refs.h"

#include <string>
#include <unordered_map>

#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// The identity of a parameter within one operation: its name and location (a location code as last byte).
std::string parameter_identity(const Parameter& parameter) {
  std::string identity = parameter.name;
  identity += static_cast<char>(parameter.location ? 1 + static_cast<int>(*parameter.location) : 0);
  return identity;
}

}  // namespace

Parameter resolve_parameter_ref(const Parameter& parameter, const ParameterComponents& snapshot) {
  if (parameter.reference) {
    const std::optional<std::string_view> name = rest_after_prefix(*parameter.reference, kComponentParametersPrefix);
    if (name) {
      if (const Parameter* component = snapshot.get(*name)) {
        // An argument name given beside the reference names this use of the shared parameter. Only tolvane's own
        // extension is read there: Vorn reads nothing beside a reference, and its documents keep their output.
        if (!parameter.parameter_name.tolvane) return *component;
        Parameter named = *component;
        named.parameter_name.tolvane = parameter.parameter_name.tolvane;
        return named;
      }
    }
  }
  return parameter;
}

void inline_parameter_refs(OpenApi& document) {
  const ParameterComponents snapshot = document.components.parameters;
  for (auto& [path, item] : document.paths) {
    std::vector<Parameter> path_level;
    path_level.reserve(item.parameters.size());
    for (const Parameter& parameter : item.parameters) path_level.push_back(resolve_parameter_ref(parameter, snapshot));
    for (auto& [method, operation] : path_item_operations(item)) {
      std::vector<Parameter> merged = path_level;
      // Where each identity first stands in `merged`, so that merging stays linear in the parameters.
      std::unordered_map<std::string, std::size_t> positions;
      positions.reserve(merged.size() + operation->parameters.size());
      for (std::size_t i = 0; i < merged.size(); ++i) positions.try_emplace(parameter_identity(merged[i]), i);
      for (const Parameter& parameter : operation->parameters) {
        Parameter resolved = resolve_parameter_ref(parameter, snapshot);
        auto [at, added] = positions.try_emplace(parameter_identity(resolved), merged.size());
        if (added) {
          merged.push_back(std::move(resolved));
        } else {
          merged[at->second] = std::move(resolved);
        }
      }
      operation->parameters = std::move(merged);
    }
    item.parameters.clear();
  }
}

}  // namespace tolvane::openapi
