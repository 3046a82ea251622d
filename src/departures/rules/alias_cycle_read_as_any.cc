// Cycles of type aliases (the JSON value pattern), whose closing references tolvane writes as `typing.Any` where
// the reference names the alias, which then cannot be imported or built.
#include <cstddef>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool alias_cycle_name_char(char c) {
  return c == '_' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// tolvane's line is the reference's with one or more type names (quoted or not) written as `typing.Any`.
bool accept_alias_read_as_any(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  constexpr std::string_view kAny = "typing.Any";
  if (!view.path.ends_with(".py")) return false;
  std::size_t ours = 0;
  std::size_t theirs = 0;
  bool replaced = false;
  while (ours < tolvane_line.size() || theirs < reference_line.size()) {
    if (ours < tolvane_line.size() && theirs < reference_line.size() && tolvane_line[ours] == reference_line[theirs] &&
        !tolvane_line.substr(ours).starts_with(kAny)) {
      ++ours;
      ++theirs;
      continue;
    }
    if (!tolvane_line.substr(ours).starts_with(kAny)) return false;
    if (reference_line.substr(theirs).starts_with(kAny)) {
      ours += kAny.size();
      theirs += kAny.size();
      continue;
    }
    const bool quoted = theirs < reference_line.size() && reference_line[theirs] == '"';
    std::size_t end = theirs + (quoted ? 1 : 0);
    const std::size_t start = end;
    while (end < reference_line.size() && alias_cycle_name_char(reference_line[end])) ++end;
    if (end == start) return false;
    if (quoted) {
      if (end >= reference_line.size() || reference_line[end] != '"') return false;
      ++end;
    }
    ours += kAny.size();
    theirs = end;
    replaced = true;
  }
  return replaced;
}

}  // namespace

const DepartureRule kAliasCycleReadAsAnyRule{.accept_hunk = accept_alias_read_as_any};

}  // namespace tolvane::departures
