// The fixed orders of generated items: natural and prefix-grouped text orders and the sorts built on them.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "naming/stable_sort.h"

namespace tolvane::naming {

// Byte order of UTF-8 texts: unsigned bytes, the shorter text first on a common prefix.
std::strong_ordering compare_bytes(std::string_view a, std::string_view b);

// Natural order: runs of ASCII digits compare by value (of equal values the shorter run first),
// other bytes by value, the shorter text first when one is a prefix of the other. A total order.
std::strong_ordering compare_natural(std::string_view a, std::string_view b);

// A name before the names that continue its first "_"-separated segment ("user_id" before
// "username" and "user"); otherwise ASCII-case-insensitive, then by bytes. Not transitive on
// every input (names differing in case around the prefix can form a cycle); sort with
// `stable_sort_by` only.
std::strong_ordering compare_prefix_grouped(std::string_view a, std::string_view b);

// Byte position of "{name}" in a path template.
std::optional<std::size_t> path_placeholder_position(std::string_view path, std::string_view name);

// `path_placeholder_position` for many names of one path: the path is read once, so that asking for each of n
// placeholders costs time in proportion to the path, not n times it. The path must outlive this.
class PathPlaceholderPositions {
 public:
  explicit PathPlaceholderPositions(std::string_view path);
  std::optional<std::size_t> operator()(std::string_view name) const;

 private:
  std::string_view path_;
  // The first position of every "{name}" whose name holds no brace; a name that holds one is searched for.
  std::unordered_map<std::string_view, std::size_t> first_positions_;
};

// Texts outside a non-empty set first, then `compare_natural`.
template <typename Set>
std::strong_ordering compare_unlisted_first_natural(const Set& names, std::string_view a, std::string_view b) {
  if (!names.empty()) {
    const bool a_listed = names.find(std::string(a)) != names.end();
    const bool b_listed = names.find(std::string(b)) != names.end();
    if (a_listed != b_listed) return a_listed ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  return compare_natural(a, b);
}

// (module, optional alias) pairs: modules by `compare_natural`, then no alias first, then aliases
// by bytes.
void sort_natural_with_tiebreak(std::vector<std::pair<std::string_view, std::optional<std::string_view>>>& pairs);

// (name, rendered line) entries by the position of the name in `names`; unlisted names last.
void sort_by_name_index(std::vector<std::pair<std::string, std::string>>& entries,
                        std::span<const std::string> names);

// Sorts stably by a key computed once per element.
template <typename T, typename KeyOf>
void stable_sort_by_key(std::vector<T>& items, KeyOf key_of) {
  using Key = decltype(key_of(items.front()));
  std::vector<std::pair<Key, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(key_of(items[i]), i);
  stable_sort_by(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(items[entry.second]));
  items = std::move(sorted);
}

// Path parameters (records with the wire name in `name`) by the position of their placeholder:
// those without one first, then by position; equal positions by name bytes.
template <typename Parameter>
void sort_by_path_position(std::vector<Parameter>& parameters, std::string_view path) {
  struct Key {
    std::optional<std::size_t> position;
    std::string_view name;  // the parameter's own, which stays in place while the keys are sorted
    bool operator<(const Key& other) const {
      if (position != other.position) return !position || (other.position && *position < *other.position);
      return compare_bytes(name, other.name) < 0;
    }
  };
  const PathPlaceholderPositions positions(path);
  stable_sort_by_key(parameters,
                     [&positions](const Parameter& parameter) { return Key{positions(parameter.name), parameter.name}; });
}

// Signature parameters (`name`) by the body order (`order_a`) of the first body property whose
// `python_name` equals the parameter's name; parameters without one last.
template <typename Parameter, typename Property>
void sort_by_property_order(std::vector<Parameter>& parameters, const std::vector<Property>& properties) {
  stable_sort_by_key(parameters, [&properties](const Parameter& parameter) {
    for (const Property& property : properties)
      if (property.python_name == parameter.name) return static_cast<std::uint64_t>(property.order_a);
    return std::numeric_limits<std::uint64_t>::max();
  });
}

}  // namespace tolvane::naming
