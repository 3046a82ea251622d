// Which component schemas lead to which through references: whether a base class leads back to the model
// that extends it, answered for all models of a lowering at the cost of one walk over the components.
#include "ir/types/reference_reach.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "ir/types/lowering_state.h"
#include "ir/types/strongly_connected_groups.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// Calls `push` with each schema directly inside the schema; a reference is not followed.
template <class Push>
void push_children(const Schema& schema, Push&& push) {
  for (const auto& [name, property] : schema.properties.values) push(&property);
  if (schema.items) push(&*schema.items);
  for (const Schema& member : members_of(schema.all_of)) push(&member);
  for (const Schema& member : members_of(schema.one_of)) push(&member);
  for (const Schema& member : members_of(schema.any_of)) push(&member);
  if (const Schema* additional = additional_schema(schema)) push(additional);
}

// Calls `visit` with every reference inside the schema, without following any.
template <class Visit>
void for_each_reference(const Schema& schema, Visit&& visit) {
  std::vector<const Schema*> stack{&schema};
  while (!stack.empty()) {
    const Schema* current = stack.back();
    stack.pop_back();
    if (current->reference) visit(*current->reference);
    push_children(*current, [&](const Schema* child) { stack.push_back(child); });
  }
}

}  // namespace

ReferenceReach::ReferenceReach(const ComponentSchemas& component_schemas) : component_schemas_(&component_schemas) {
  std::vector<const Schema*> components;
  for (const auto& [name, schema] : component_schemas) {
    index_of_.emplace(&schema, components.size());
    components.push_back(&schema);
  }
  edges_.resize(components.size());
  named_several_ways_.assign(components.size(), false);
  std::vector<const std::string*> name_given(components.size(), nullptr);
  // Each distinct reference text is resolved and named once.
  std::unordered_map<std::string, std::pair<std::size_t, const std::string*>> resolved;
  for (std::size_t from = 0; from < components.size(); ++from) {
    for_each_reference(*components[from], [&](const std::string& reference) {
      auto [at, fresh] = resolved.try_emplace(reference, kNone, nullptr);
      if (fresh) {
        const Schema* target = openapi::component_by_last_segment(&component_schemas, reference);
        if (target != nullptr) at->second.first = index_of_.at(target);
        auto [named, _] = type_names_.try_emplace(openapi::schema_ref_type_name(reference));
        at->second.second = &named->first;
        TypeNameTargets& targets = named->second;
        if (at->second.first == kNone || (targets.target != kNone && targets.target != at->second.first)) {
          targets.several = true;
        } else {
          targets.target = at->second.first;
        }
      }
      const auto& [target, type_name] = at->second;
      if (target == kNone) return;
      edges_[from].push_back(target);
      if (name_given[target] == nullptr) {
        name_given[target] = type_name;
      } else if (*name_given[target] != *type_name) {
        named_several_ways_[target] = true;
      }
    });
    std::sort(edges_[from].begin(), edges_[from].end());
    edges_[from].erase(std::unique(edges_[from].begin(), edges_[from].end()), edges_[from].end());
  }
  group_ = strongly_connected_groups(edges_).group_of;
}

std::optional<bool> ReferenceReach::leads_to(const Schema& from, std::string_view type_name) const {
  const auto start = index_of_.find(&from);
  if (start == index_of_.end()) return std::nullopt;
  const auto named = type_names_.find(std::string(type_name));
  // Every reachable reference lies inside some component: a type name no reference gives is never reached.
  if (named == type_names_.end()) return false;
  if (named->second.several) return std::nullopt;
  // The references that give the type name are exactly those to one component, `target`. They are reached
  // from `from` when `target` is, in one step or more; when `target` itself refers to `from`, that is when
  // both lie in one strongly connected group.
  const std::size_t target = named->second.target;
  const std::size_t origin = start->second;
  if (named_several_ways_[target] || !std::binary_search(edges_[target].begin(), edges_[target].end(), origin)) {
    return std::nullopt;
  }
  return group_[target] == group_[origin];
}

bool schema_refers_to_type(const Schema& schema, std::string_view type_name,
                           const ComponentSchemas& component_schemas, MergeMemo* memo) {
  if (memo != nullptr) {
    if (!memo->reference_reach) memo->reference_reach = std::make_shared<const ReferenceReach>(component_schemas);
    if (memo->reference_reach->built_for(component_schemas)) {
      if (std::optional<bool> known = memo->reference_reach->leads_to(schema, type_name)) return *known;
    }
  }
  std::vector<const Schema*> stack{&schema};
  std::unordered_set<std::string> followed;
  while (!stack.empty()) {
    const Schema* current = stack.back();
    stack.pop_back();
    if (current->reference) {
      if (openapi::schema_ref_type_name(*current->reference) == type_name) return true;
      if (followed.insert(*current->reference).second) {
        const Schema* target = openapi::component_by_last_segment(&component_schemas, *current->reference);
        if (target != nullptr) stack.push_back(target);
      }
    }
    push_children(*current, [&](const Schema* child) { stack.push_back(child); });
  }
  return false;
}

}  // namespace tolvane::ir
