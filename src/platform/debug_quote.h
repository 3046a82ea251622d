// The double-quoted, backslash-escaped form in which messages show a text value.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::platform {

// The text between double quotes: a backslash before each double quote and backslash; \t \r \n \0 for tab,
// carriage return, line feed and NUL; \u{hex} for other characters that are not printable and for
// grapheme-extending characters (combining marks); everything else unchanged. Ill-formed UTF-8 shows as U+FFFD.
std::string debug_quoted(std::string_view text);

}  // namespace tolvane::platform
