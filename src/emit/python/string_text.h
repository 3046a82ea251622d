// Document text placed inside the double quotes of a generated Python string or f-string.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::emit::python {

// A double-quoted Python string of the text (quotes, backslashes and non-printable characters escaped).
std::string string_literal(std::string_view text);

// The text as the literal part of a double-quoted f-string: escaped as in `string_literal`, without the quotes,
// with every brace doubled so that no part of it is read as an expression.
std::string fstring_text(std::string_view text);

}  // namespace tolvane::emit::python
