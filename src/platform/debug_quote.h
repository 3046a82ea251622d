// The double-quoted, backslash-escaped form in which messages show a text value, and the escaping of control
// characters in any text bound for the terminal.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::platform {

// The text between double quotes: a backslash before each double quote and backslash; \t \r \n \0 for tab,
// carriage return, line feed and NUL; \u{hex} for other characters that are not printable and for
// grapheme-extending characters (combining marks); everything else unchanged. Ill-formed UTF-8 shows as U+FFFD.
std::string debug_quoted(std::string_view text);

// The text as it may safely reach a terminal: each control character (C0, DEL and C1) written as the quoted
// form writes it (\t \r \n \0, else \u{hex}), so that no text from a document, a configuration or the
// environment can move the cursor, retitle the terminal or start a line of its own; every other byte,
// quotes, backslashes and ill-formed UTF-8 included, unchanged.
std::string escape_controls(std::string_view text);

// The same for a message that may span several lines: line feed and tab stay as they are, since neither can
// drive a terminal; every other control character is escaped as above.
std::string escape_controls_keeping_lines(std::string_view text);

}  // namespace tolvane::platform
