// Text comparisons and the sorts of import lines, parameters and dictionary entries.
#include "naming/ordering.h"

#include <algorithm>

#include "naming/ascii.h"

namespace tolvane::naming {
namespace {

// Holds the text comparisons that fix the order of generated items, and the sorts built on them.
// compare_natural steps over digit runs with digit_run_end, and compare_prefix_grouped falls back
// to compare_bytes when its prefix rule does not decide. The two sorts pass such results, or a
// position in a list, to the stable sort helpers, so entries that compare equal keep their input
// order. PathPlaceholderPositions scans a path once in its constructor and then answers lookups
// from a map whose keys are views into that path.
std::size_t digit_run_end(std::string_view text, std::size_t from) {
  while (from < text.size() && is_digit(text[from])) ++from;
  return from;
}

// A leading underscore gives an empty segment, which every text starts with, so
// compare_prefix_grouped puts "_id" before "name".
std::optional<std::string_view> first_segment(std::string_view text) {
  const std::size_t underscore = text.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return text.substr(0, underscore);
}

std::size_t listed_position(std::span<const std::string> names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return static_cast<std::size_t>(it - names.begin());  // names.size() when not listed
}

}  // namespace

std::strong_ordering compare_bytes(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed, which would sort bytes from 0x80 up before ASCII.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x <=> y;
  }
  return a.size() <=> b.size();
}

std::strong_ordering compare_natural(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.size() <=> b.size();
  std::size_t i = 0;
  while (i < a.size() && i < b.size()) {
    if (is_digit(a[i]) && is_digit(b[i])) {
      const std::size_t a_end = digit_run_end(a, i);
      const std::size_t b_end = digit_run_end(b, i);
      // With leading zeros skipped, the longer run is the larger number and equal lengths compare
      // digit by digit. Nothing is parsed, so long runs cannot overflow. "file10" against "file9"
      // is two digits against one.
      std::size_t a_start = i;
      while (a_start < a_end && a[a_start] == '0') ++a_start;
      std::size_t b_start = i;
      while (b_start < b_end && b[b_start] == '0') ++b_start;
      if (a_end - a_start != b_end - b_start) return (a_end - a_start) <=> (b_end - b_start);
      if (const auto digits = a.substr(a_start, a_end - a_start) <=> b.substr(b_start, b_end - b_start);
          digits != 0)
        return digits < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
      // The values are equal here and only leading zeros can differ: "a7" goes before "a07". Past
      // this line both runs end at the same index, so one i still serves both texts.
      if (a_end != b_end) return a_end <=> b_end;
      i = a_end;
      continue;
    }
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x <=> y;
    ++i;
  }
  return a.size() <=> b.size();
}

std::strong_ordering compare_prefix_grouped(std::string_view a, std::string_view b) {
  const auto a_segment = first_segment(a);
  const auto b_segment = first_segment(b);
  // Two names with the same first segment would each go before the other by the prefix rule;
  // they are ordered like names that share no prefix instead.
  if (!(a_segment && b_segment && *a_segment == *b_segment)) {
    // The prefix needs no underscore after it in the other name, so "user_id" also goes before
    // "users_x".
    if (a_segment && b.starts_with(*a_segment)) return std::strong_ordering::less;
    if (b_segment && a.starts_with(*b_segment)) return std::strong_ordering::greater;
  }
  // Names that differ only in case tie here and are settled by bytes, so only identical texts
  // compare equal.
  if (const auto folded = compare_bytes(ascii_lower(a), ascii_lower(b)); folded != 0) return folded;
  return compare_bytes(a, b);
}

std::optional<std::size_t> path_placeholder_position(std::string_view path, std::string_view name) {
  std::string placeholder = "{";
  placeholder += name;
  placeholder += '}';
  const std::size_t at = path.find(placeholder);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

PathPlaceholderPositions::PathPlaceholderPositions(std::string_view path) : path_(path) {
  // A brace-free name's "{name}" starts at a "{" whose next brace is the "}" that ends it.
  std::size_t open = path.find('{');
  while (open != std::string_view::npos) {
    const std::size_t next_brace = path.find_first_of("{}", open + 1);
    if (next_brace == std::string_view::npos) break;
    // emplace keeps an existing key, so in "/a/{id}/b/{id}" the name "id" stays at 3.
    if (path[next_brace] == '}') first_positions_.emplace(path.substr(open + 1, next_brace - open - 1), open);
    // The search starts at next_brace itself, so an inner "{" can open the next candidate: "{a{b}"
    // records only "b", at 2.
    open = path.find('{', next_brace);
  }
}

std::optional<std::size_t> PathPlaceholderPositions::operator()(std::string_view name) const {
  if (name.find_first_of("{}") != std::string_view::npos) return path_placeholder_position(path_, name);
  const auto found = first_positions_.find(name);
  if (found == first_positions_.end()) return std::nullopt;
  return found->second;
}

void sort_natural_with_tiebreak(std::vector<std::pair<std::string_view, std::optional<std::string_view>>>& pairs) {
  stable_sort_by(pairs, [](const auto& a, const auto& b) {
    if (const auto modules = compare_natural(a.first, b.first); modules != 0) return modules < 0;
    // Two missing aliases give false both ways and so count as equal; the check also guards the
    // dereferences below.
    if (!a.second || !b.second) return !a.second && b.second;
    return compare_bytes(*a.second, *b.second) < 0;
  });
}

void sort_by_name_index(std::vector<std::pair<std::string, std::string>>& entries,
                        std::span<const std::string> names) {
  // An unlisted name gets names.size(), above every listed index; a name listed twice takes its
  // first position.
  stable_sort_by_key(entries, [names](const auto& entry) { return listed_position(names, entry.first); });
}

}  // namespace tolvane::naming
