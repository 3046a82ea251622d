// Control and invisible characters of the document written by their escapes in README.md and reference.md, where
// the reference writes them raw: the two lines read the same once each escape tolvane wrote for such a character
// stands for the character.
#include <cstddef>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "markdown/controls_escaped.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

int lower_hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // tolvane writes lower-case hexadecimal only
}

// The code point of the escape \xNN, \uNNNN or \UNNNNNNNN at `at` (its backslash), and its length; 0 when none is
// there.
std::size_t code_point_escape_at(std::string_view line, std::size_t at, char32_t& code_point) {
  if (line[at] != '\\' || at + 1 >= line.size()) return 0;
  std::size_t digits = 0;
  switch (line[at + 1]) {
    case 'x': digits = 2; break;
    case 'u': digits = 4; break;
    case 'U': digits = 8; break;
    default: return 0;
  }
  if (line.size() - at - 2 < digits) return 0;
  char32_t value = 0;
  for (std::size_t i = at + 2; i < at + 2 + digits; ++i) {
    const int digit = lower_hex_digit_value(line[i]);
    if (digit < 0) return 0;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  code_point = value;
  return digits + 2;
}

}  // namespace

bool accept_markdown_controls_escaped(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line) {
  if (!view.path.ends_with(".md") || reference_line == tolvane_line) return false;
  // The lines are walked side by side: a byte equal in both is the same text, and where they differ tolvane's
  // line must hold the escape of an escaped character that the reference's holds raw. The two never compete: no
  // such character starts with a backslash.
  std::size_t r = 0;
  std::size_t t = 0;
  while (r < reference_line.size() && t < tolvane_line.size()) {
    if (reference_line[r] == tolvane_line[t]) {
      ++r;
      ++t;
      continue;
    }
    char32_t code_point = 0;
    const std::size_t length = code_point_escape_at(tolvane_line, t, code_point);
    if (length == 0 || !markdown::escaped_in_markdown(code_point)) return false;
    std::string raw;
    platform::append_utf8(raw, code_point);
    if (!reference_line.substr(r).starts_with(raw)) return false;
    r += raw.size();
    t += length;
  }
  return r == reference_line.size() && t == tolvane_line.size();
}

const DepartureRule kMarkdownControlsEscapedRule{.accept_hunk = accept_markdown_controls_escaped};

}  // namespace tolvane::departures
