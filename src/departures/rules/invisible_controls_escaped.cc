// Invisible controls of the document (bidirectional controls, zero-width and other format characters, line and
// paragraph separators, DEL and C1 controls; in docstrings also the C0 controls but the tab) written by their
// escape in generated Python, where the reference writes them raw: the two lines read the same once tolvane's
// escapes of such characters are read back.
#include <cstddef>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "naming/python_literal.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

bool escapes_invisible(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || naming::is_invisible_control(c);
}

// The code point of the numeric escape \xNN, \uNNNN or \UNNNNNNNN whose letter is at `at`, and its length from
// the letter on; 0 when none is there.
std::size_t numeric_escape(std::string_view line, std::size_t at, char32_t& code_point) {
  std::size_t digits = 0;
  switch (line[at]) {
    case 'x': digits = 2; break;
    case 'u': digits = 4; break;
    case 'U': digits = 8; break;
    default: return 0;
  }
  if (line.size() - at - 1 < digits) return 0;
  char32_t value = 0;
  for (std::size_t i = at + 1; i <= at + digits; ++i) {
    const char c = line[i];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return 0;  // tolvane writes lower-case hexadecimal only
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  code_point = value;
  return digits + 1;
}

// The line with every escape of an invisible control read back into the character.
std::string with_invisible_escapes_read(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '\\') {
      out += line[i++];
      continue;
    }
    std::size_t run = 0;
    while (i + run < line.size() && line[i + run] == '\\') ++run;
    char32_t code_point = 0;
    const std::size_t length = i + run < line.size() ? numeric_escape(line, i + run, code_point) : 0;
    if (run % 2 == 1 && length != 0 && escapes_invisible(code_point)) {
      out.append(run - 1, '\\');
      platform::append_utf8(out, code_point);
      i += run + length;
    } else {
      out.append(run, '\\');
      i += run;
    }
  }
  return out;
}

}  // namespace

bool accept_invisible_controls_escaped(const FileView& view, std::string_view reference_line,
                                       std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") || reference_line == tolvane_line) return false;
  return with_invisible_escapes_read(tolvane_line) == reference_line;
}

const DepartureRule kInvisibleControlsEscapedRule{.accept_hunk = accept_invisible_controls_escaped};

}  // namespace tolvane::departures
