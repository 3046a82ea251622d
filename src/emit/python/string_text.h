// Text placed inside a generated Python string or f-string: the one home of the quoting rules.
//
// Two rules are in use, each where the generated SDK has always used it. The escaped rule writes every character
// Python would not show as itself by its escape (tabs, controls, format characters, combining marks...); it is
// used for text the SDK sends or compares (paths, header values, event names). The verbatim rule escapes only
// what would end or break the string (backslash, double quote, line feed, carriage return, and the other C0
// controls but the tab, as \xNN) and keeps every other character as written; it is used for values the SDK
// shows or declares as the document wrote them (enum values, aliases, descriptions, URLs, examples).
// Two more change the quotes of a Python literal already written, keeping its value.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::emit::python {

// A double-quoted Python string of the text, by the escaped rule.
std::string string_literal(std::string_view text);

// The text as the literal part of a double-quoted f-string: escaped as in `string_literal`, without the quotes,
// with every brace doubled so that no part of it is read as an expression.
std::string fstring_text(std::string_view text);

// A double-quoted Python string of the text, by the verbatim rule.
std::string verbatim_string_literal(std::string_view text);

// The text for the inside of a double-quoted string the caller writes around it, by the verbatim rule.
std::string verbatim_string_text(std::string_view text);

// As `verbatim_string_text`, with every brace doubled, for the literal part of a double-quoted f-string.
std::string verbatim_fstring_text(std::string_view text);

// A double-quoted Python literal as the Markdown usage snippets write it: each single quote escaped (\'), which
// Python reads as the same string.
std::string markdown_snippet_literal(std::string_view double_quoted);

}  // namespace tolvane::emit::python
