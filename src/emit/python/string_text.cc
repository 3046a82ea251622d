// Document text inside generated Python strings.
#include "emit/python/string_text.h"

#include "naming/python_literal.h"

namespace tolvane::emit::python {
namespace {

// Turns "{id}" into "{{id}}", which an f-string reads back as "{id}".
std::string with_braces_doubled(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '{' || c == '}') out += c;
  }
  return out;
}

// Touches no character but `quote`: backslashes already in the text stay single, so the escapes of
// a finished literal are not escaped twice.
std::string with_backslash_before(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == quote) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string string_literal(std::string_view text) { return naming::quote_python_text(text); }

std::string fstring_text(std::string_view text) {
  const std::string quoted = naming::quote_python_text(text);
  // Cuts off the opening and closing quotes, one character each. `quoted` is a named variable
  // because the view taken here points into it.
  return with_braces_doubled(std::string_view(quoted).substr(1, quoted.size() - 2));
}

// `escape_python_string` gives only the inside of the string, so the quotes are added here.
std::string verbatim_string_literal(std::string_view text) { return '"' + naming::escape_python_string(text) + '"'; }

std::string verbatim_string_text(std::string_view text) { return naming::escape_python_string(text); }

std::string verbatim_fstring_text(std::string_view text) {
  return with_braces_doubled(naming::escape_python_string(text));
}

std::string markdown_snippet_literal(std::string_view double_quoted) {
  return with_backslash_before(double_quoted, '\'');
}

}  // namespace tolvane::emit::python
