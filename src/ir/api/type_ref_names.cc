// The type names a type expression mentions.
#include "ir/api/type_ref_names.h"

#include <type_traits>
#include <variant>

namespace tolvane::ir {

// Recurses through the wrapping types and stops at a named type, whose definition it does not
// open, so a type that refers to itself cannot make it loop. It adds to what `names` already
// holds: a Union of Pet and a List of Pet adds Pet once.
void collect_type_ref_names(const TypeRef& type, std::set<std::string>& names) {
  std::visit(
      [&names](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, NamedType>) {
          names.insert(value.name);
        } else if constexpr (std::is_same_v<T, OptionalType> || std::is_same_v<T, ListType> ||
                             std::is_same_v<T, SetType>) {
          collect_type_ref_names(*value.inner, names);
        } else if constexpr (std::is_same_v<T, DictType>) {
          collect_type_ref_names(*value.key, names);
          collect_type_ref_names(*value.value, names);
        } else if constexpr (std::is_same_v<T, UnionType>) {
          for (const TypeRef& member : value.members) collect_type_ref_names(member, names);
        }
      },
      type.value());
}

}  // namespace tolvane::ir
