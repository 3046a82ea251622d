// A walk over the unions inside a type, for passes that change union members in place.
#pragma once

#include <type_traits>
#include <variant>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Calls `visit` on every union inside the type (through Optional, lists, sets and map values), innermost first, so
// that a union's members are settled before the union itself is visited.
template <class Visit>
void for_each_union(TypeRef& type, const Visit& visit) {
  std::visit(
      [&](auto& variant) {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> || std::is_same_v<V, SetType>) {
          for_each_union(*variant.inner, visit);
        } else if constexpr (std::is_same_v<V, DictType>) {
          for_each_union(*variant.value, visit);
        } else if constexpr (std::is_same_v<V, UnionType>) {
          for (TypeRef& member : variant.members) for_each_union(member, visit);
          visit(variant);
        }
      },
      type.value());
}

}  // namespace tolvane::ir
