// The working state of one document lowering that its passes share: the type lowering state (whose definitions
// are the root definitions), the namespaced pairs and the endpoints.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/lowered_api.h"
#include "ir/types/lowering_state.h"

namespace tolvane::ir {

struct LoweringWork {
  explicit LoweringWork(LoweringState state) : types(std::move(state)) {}

  LoweringState types;                      // types.definitions: the root definitions, in order
  std::vector<NamespacedType> namespaced;   // appended to by endpoint lowering and the grouping passes
  std::vector<Endpoint> endpoints;          // in lowering order
  // Components that flattened bodies stand for and inline error bodies refer to: written, not exported.
  std::set<std::string> unexported_type_names;
};

}  // namespace tolvane::ir
