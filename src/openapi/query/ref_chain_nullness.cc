// Whether a chain of references through the component schemas reaches a schema that declares null.
#include "openapi/query/ref_chain_nullness.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "openapi/query/reference_text.h"
#include "openapi/query/schema_nullness.h"

namespace tolvane::openapi {

// The components form a graph in which each has at most one outgoing reference, so one walk settles every
// component it passes: it stops at a settled component, at the end of the chain, at a component that declares
// null or on meeting its own path again (a cycle whose members declare no null), then settles the path backwards.
bool RefChainMemo::nullable_from(std::string_view start) {
  std::vector<std::pair<std::string_view, const Schema*>> path;
  std::unordered_map<std::string_view, bool> on_path;
  bool value = false;
  std::string_view name = start;
  for (;;) {
    if (auto settled = nullable_from_.find(name); settled != nullable_from_.end()) {
      value = settled->second;
      break;
    }
    if (on_path.contains(name)) break;
    auto found = component_schemas_->find(name);
    if (found == component_schemas_->end()) break;
    const Schema& target = found->second;
    path.emplace_back(found->first, &target);
    on_path.emplace(found->first, true);
    if (schema_declares_null(target) || !target.reference) break;
    name = last_segment(*target.reference);
  }
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    value = value || schema_declares_null(*step->second);
    nullable_from_.emplace(step->first, value);
  }
  return value;
}

bool ref_chain_is_nullable(const Schema& schema, const SchemaEntries& component_schemas, RefChainMemo* memo) {
  if (memo != nullptr && memo->serves(component_schemas)) {
    return schema.reference && memo->nullable_from(last_segment(*schema.reference));
  }
  std::set<std::string> followed;
  const Schema* current = &schema;
  while (current->reference && followed.insert(*current->reference).second) {
    const Schema* target = component_by_last_segment(&component_schemas, *current->reference);
    if (target == nullptr) return false;
    if (schema_declares_null(*target)) return true;
    current = target;
  }
  return false;
}

bool schema_or_ref_chain_nullable(const Schema& schema, const SchemaEntries& component_schemas, RefChainMemo* memo) {
  return schema_is_nullable(schema) || ref_chain_is_nullable(schema, component_schemas, memo);
}

}  // namespace tolvane::openapi
