// Parameter references resolved, and path-level parameters merged into every operation of their path item.
#include "openapi/passes/parameter_refs.h"

#include <algorithm>

#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

bool same_parameter(const Parameter& a, const Parameter& b) { return a.name == b.name && a.location == b.location; }

}  // namespace

Parameter resolve_parameter_ref(const Parameter& parameter, const ParameterComponents& snapshot) {
  if (parameter.reference) {
    const std::optional<std::string_view> name = rest_after_prefix(*parameter.reference, kComponentParametersPrefix);
    if (name) {
      if (const Parameter* component = snapshot.get(*name)) return *component;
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
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      std::vector<Parameter> merged = path_level;
      for (const Parameter& parameter : operation->parameters) {
        Parameter resolved = resolve_parameter_ref(parameter, snapshot);
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Parameter& present) { return same_parameter(present, resolved); });
        if (same != merged.end()) {
          *same = std::move(resolved);
        } else {
          merged.push_back(std::move(resolved));
        }
      }
      operation->parameters = std::move(merged);
    }
    item.parameters.clear();
  }
}

}  // namespace tolvane::openapi
