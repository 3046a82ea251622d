// Control and invisible characters of Markdown text written as their escapes.
#include "markdown/controls_escaped.h"

#include <cstddef>
#include <string_view>

#include "naming/python_literal.h"

namespace tolvane::markdown {
namespace {

// The length of the escaped character at byte `i`, and its code point; 0 when the byte starts none.
std::size_t escaped_length(std::string_view text, std::size_t i, char32_t& code_point) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x7F) {
    code_point = c;
    return escaped_in_markdown(c) ? 1 : 0;
  }
  return naming::invisible_control_length(text, i, code_point);
}

}  // namespace

bool escaped_in_markdown(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
  return naming::is_invisible_control(c);
}

std::string with_controls_escaped(std::string text) {
  char32_t code_point = 0;
  std::size_t first = 0;
  while (first < text.size() && escaped_length(text, first, code_point) == 0) ++first;
  if (first == text.size()) return text;  // most texts hold none: returned as they are, uncopied
  std::string out(text, 0, first);
  out.reserve(text.size() + 16);
  std::size_t run = first;  // the start of the bytes not yet copied
  for (std::size_t i = first; i < text.size();) {
    const std::size_t length = escaped_length(text, i, code_point);
    if (length == 0) {
      ++i;
      continue;
    }
    out.append(text, run, i - run);
    naming::append_code_point_escape(out, code_point);
    i += length;
    run = i;
  }
  out.append(text, run);
  return out;
}

}  // namespace tolvane::markdown
