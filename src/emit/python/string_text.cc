// Document text inside generated Python strings.
#include "emit/python/string_text.h"

#include "naming/python_literal.h"

namespace tolvane::emit::python {

std::string string_literal(std::string_view text) { return naming::quote_python_text(text); }

std::string fstring_text(std::string_view text) {
  const std::string quoted = naming::quote_python_text(text);
  std::string out;
  for (const char c : std::string_view(quoted).substr(1, quoted.size() - 2)) {
    out += c;
    if (c == '{' || c == '}') out += c;
  }
  return out;
}

}  // namespace tolvane::emit::python
