// Equal types of a list kept once.
#include "ir/types/type_dedup.h"

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

namespace tolvane::ir {

namespace {

// A structural hash: equal types hash alike, so a union of thousands of members is deduplicated in linear time.
std::size_t type_hash(const TypeRef& type) {
  std::size_t seed = type.value().index() * 0x9e3779b97f4a7c15ULL;
  auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  std::visit(
      [&](const auto& variant) {
        using T = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<T, PrimitiveType>) {
          mix(static_cast<std::size_t>(variant.kind));
        } else if constexpr (std::is_same_v<T, NamedType>) {
          mix(std::hash<std::string>{}(variant.name));
        } else if constexpr (std::is_same_v<T, DictType>) {
          mix(type_hash(*variant.key));
          mix(type_hash(*variant.value));
        } else if constexpr (std::is_same_v<T, UnionType>) {
          for (const TypeRef& member : variant.members) mix(type_hash(member));
        } else if constexpr (std::is_same_v<T, LiteralType>) {
          for (const std::string& value : variant.values) mix(std::hash<std::string>{}(value));
        } else {
          mix(type_hash(*variant.inner));
        }
      },
      type.value());
  return seed;
}

}  // namespace

std::vector<TypeRef> dedup_types(std::vector<TypeRef> types) {
  // Walked from the end, so that the last occurrence of each type is the one kept.
  std::unordered_multimap<std::size_t, std::size_t> seen;
  std::vector<bool> keep(types.size(), false);
  for (std::size_t i = types.size(); i-- > 0;) {
    const std::size_t hash = type_hash(types[i]);
    bool repeated_later = false;
    const auto [first, last] = seen.equal_range(hash);
    for (auto it = first; it != last && !repeated_later; ++it) repeated_later = types[it->second] == types[i];
    if (repeated_later) continue;
    keep[i] = true;
    seen.emplace(hash, i);
  }
  std::vector<TypeRef> kept;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (keep[i]) kept.push_back(std::move(types[i]));
  }
  return kept;
}

}  // namespace tolvane::ir
