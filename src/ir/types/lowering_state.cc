// The two states in which the type lowering collects type definitions.
#include "ir/types/lowering_state.h"

namespace tolvane::ir {

const Alias& push_alias(LoweringState& state, std::string type_name, std::string module_name, TypeRef target,
                        std::optional<std::string> docstring) {
  state.definitions.emplace_back(
      Alias{std::move(type_name), std::move(module_name), std::move(docstring), std::move(target)});
  return std::get<Alias>(state.definitions.back());
}

LoweringState scoped_state(OperationLoweringContext& context) {
  if (!context.merge_memo) context.merge_memo = std::make_shared<MergeMemo>();
  LoweringState scope(*context.component_schemas, context.merge_memo);
  scope.departures = context.departures;
  return scope;
}

}  // namespace tolvane::ir
