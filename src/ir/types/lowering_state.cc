// The two states in which the type lowering collects type definitions.
#include "ir/types/lowering_state.h"

#include <functional>
#include <string_view>

namespace tolvane::ir {

// The returned reference points into the definitions vector, so it holds only until the next
// definition is appended, which may move the elements.
const Alias& push_alias(LoweringState& state, std::string type_name, std::string module_name, TypeRef target,
                        std::optional<std::string> docstring) {
  state.definitions.emplace_back(
      Alias{std::move(type_name), std::move(module_name), std::move(docstring), std::move(target)});
  return std::get<Alias>(state.definitions.back());
}

namespace {

openapi::RefChainMemo* nullable_chains_over(MergeMemo& memo, const ComponentSchemas& schemas) {
  // The schemas count on the first call alone: a later call gets the memo already built, whatever
  // schemas it passes.
  if (!memo.nullable_chains) memo.nullable_chains.emplace(schemas);
  return &*memo.nullable_chains;
}

}  // namespace

std::size_t ValueListHash::operator()(const std::vector<std::string>& values) const {
  std::size_t hash = values.size();
  // Multiplying before mixing in the next value makes order count, so the same values in another
  // order will usually hash apart.
  for (const std::string& value : values) hash = hash * 1099511628211U ^ std::hash<std::string_view>{}(value);
  return hash;
}

MergeMemo& memo_of(OperationLoweringContext& context) {
  if (!context.merge_memo) context.merge_memo = std::make_shared<MergeMemo>();
  return *context.merge_memo;
}

openapi::RefChainMemo* nullable_chains(const LoweringState& state) {
  return nullable_chains_over(*state.merge_memo, *state.component_schemas);
}

openapi::RefChainMemo* nullable_chains(OperationLoweringContext& context) {
  if (context.component_schemas == nullptr) return nullptr;
  return nullable_chains_over(memo_of(context), *context.component_schemas);
}

LoweringState scoped_state(OperationLoweringContext& context) {
  // Makes the memo before it is handed on: given a null one, the new state would make its own, and
  // the context would not share what it found.
  memo_of(context);
  LoweringState scope(*context.component_schemas, context.merge_memo);
  scope.departures = context.departures;
  return scope;
}

}  // namespace tolvane::ir
