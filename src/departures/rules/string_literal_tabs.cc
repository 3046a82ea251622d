// A tab inside a one-line string literal as tolvane writes it, the escape `\t`, where the reference's formatter step
// turns every tab of a module into four spaces and so changes the value the literal holds.
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// The line with every `\t` escape written as the four spaces the reference writes for its tab.
std::string with_escapes_as_spaces(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      if (line[i + 1] == 't') {
        out += "    ";
      } else {
        out += line.substr(i, 2);
      }
      ++i;
      continue;
    }
    out += line[i];
  }
  return out;
}

}  // namespace

bool accept_string_literal_tabs(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") || tolvane_line.find("\\t") == std::string_view::npos) return false;
  return with_escapes_as_spaces(tolvane_line) == reference_line;
}

const DepartureRule kStringLiteralTabsEscapedRule{.accept_hunk = accept_string_literal_tabs};

}  // namespace tolvane::departures
