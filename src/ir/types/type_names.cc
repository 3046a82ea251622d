// The type names a type expression mentions.
#include "ir/types/type_names.h"

#include <type_traits>
#include <variant>

namespace tolvane::ir {

namespace {

// Walks a type expression recursively and passes the name of each named type to a callback, so
// both overloads share one walk and differ only in how they store a name. A dictionary's key is
// visited before its value. Primitives and literals match no branch and add nothing.
template <typename Add>
void visit_type_names(const TypeRef& type, const Add& add) {
  std::visit(
      [&](const auto& variant) {
        using T = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<T, NamedType>) {
          add(variant.name);
        } else if constexpr (std::is_same_v<T, OptionalType> || std::is_same_v<T, ListType> ||
                             std::is_same_v<T, SetType>) {
          visit_type_names(*variant.inner, add);
        } else if constexpr (std::is_same_v<T, DictType>) {
          visit_type_names(*variant.key, add);
          visit_type_names(*variant.value, add);
        } else if constexpr (std::is_same_v<T, UnionType>) {
          for (const TypeRef& member : variant.members) visit_type_names(member, add);
        }
      },
      type.value());
}

}  // namespace

// The vector is not cleared, so repeated calls gather names from several types. Dict[Named(A),
// List[Named(A)]] appends A twice, where the set overload keeps it once.
void collect_type_names(const TypeRef& type, std::vector<std::string>& names) {
  visit_type_names(type, [&names](const std::string& name) { names.push_back(name); });
}

void collect_type_names(const TypeRef& type, std::set<std::string>& names) {
  visit_type_names(type, [&names](const std::string& name) { names.insert(name); });
}

}  // namespace tolvane::ir
