// The type names that a type expression mentions, and an insertion-ordered set of names to gather them in.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Calls visit with every name a Named mentions, in reading order: an Optional, List or Set by its inner type,
// a Dict by its key then its value, a Union by its members in order; primitives and literals mention none.
template <class Visit>
void for_each_type_ref_name(const TypeRef& type, Visit&& visit) {
  if (const auto* named = type.get_if<NamedType>()) {
    visit(named->name);
  } else if (const auto* optional = type.get_if<OptionalType>()) {
    for_each_type_ref_name(*optional->inner, visit);
  } else if (const auto* list = type.get_if<ListType>()) {
    for_each_type_ref_name(*list->inner, visit);
  } else if (const auto* set = type.get_if<SetType>()) {
    for_each_type_ref_name(*set->inner, visit);
  } else if (const auto* dict = type.get_if<DictType>()) {
    for_each_type_ref_name(*dict->key, visit);
    for_each_type_ref_name(*dict->value, visit);
  } else if (const auto* union_type = type.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) for_each_type_ref_name(member, visit);
  }
}

// Names in the order they were first added, each once.
class OrderedNames {
 public:
  // Adds the name unless it is there; true when it was new.
  bool add(std::string_view name) {
    if (!seen_.emplace(name).second) return false;
    order_.emplace_back(name);
    return true;
  }
  bool contains(const std::string& name) const { return seen_.contains(name); }
  const std::vector<std::string>& in_order() const& { return order_; }
  // A temporary gives its names away, so that a loop over a returned set's names holds no dangling reference.
  std::vector<std::string> in_order() && { return std::move(order_); }
  bool empty() const { return order_.empty(); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> order_;
};

// Every name the type mentions, in first-mention order.
inline OrderedNames type_ref_names(const TypeRef& type) {
  OrderedNames names;
  for_each_type_ref_name(type, [&](const std::string& name) { names.add(name); });
  return names;
}

}  // namespace tolvane::ir
