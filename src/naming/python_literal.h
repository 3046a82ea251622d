// Document values written as Python literals, and text made safe inside a double-quoted Python string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.h"

namespace tolvane::naming {

// The Python literal of a JSON value, or nothing when it holds a null (which callers omit). Texts take single
// quotes when they hold a double quote and no single quote, else double quotes; object keys are written by the
// same rule. Backslashes, line feeds, carriage returns and tabs are escaped, and so is every other C0 control
// character (as \xNN), which Python would refuse or silently change in source text. Infinities and NaN are
// written as float("inf"), float("-inf") and float("nan").
std::optional<std::string> python_literal(const json::Value& value);

// `python_literal` of the value cut at each ", " that parts the items of a list or the entries of a dict, at any
// depth: joined by ", ", the pieces are the literal. None when the value holds a null.
std::optional<std::vector<std::string>> python_literal_pieces(const json::Value& value);

// A text as `python_literal` writes it between double quotes (a double quote takes a backslash), whatever quotes it
// holds.
std::string double_quoted_python_literal(std::string_view text);

// As `python_literal`, but an integer of an int64 field keeps its exact digits when they fit a signed 64-bit
// integer, where a JavaScript number would round them.
std::optional<std::string> python_literal_int64(const json::Value& value, bool exact_int64);

// The decimal text of an integer as a JavaScript number prints it: exact up to 2^53 in magnitude, otherwise the
// nearest double's shortest digits padded with zeros.
std::string js_integer_text(std::uint64_t value);
std::string js_integer_text(std::int64_t value);

// Text for the inside of a double-quoted Python string: backslash, double quote, line feed and carriage return
// escaped, every other C0 control character but the tab as \xNN, and every invisible control by its code point.
// Adds no quotes.
std::string escape_python_string(std::string_view text);

// Whether the code point is one a reader does not see, or sees as something else, in source text: a format
// character (the bidirectional controls, zero-width characters, the byte order mark...), a line or paragraph
// separator, DEL or a C1 control. Written as itself it can make code read otherwise than it runs.
bool is_invisible_control(char32_t c);

// The invisible control at byte `i` of the text (see `is_invisible_control`) and the length of its UTF-8 sequence,
// or 0 when the byte starts none.
std::size_t invisible_control_length(std::string_view text, std::size_t i, char32_t& code_point);

// Whether the text holds an invisible control anywhere (which the literals write by its escape).
bool holds_invisible_control(std::string_view text);

// Python's shortest numeric escape of the code point (\xNN, \uNNNN or \UNNNNNNNN), in lower-case hexadecimal.
void append_code_point_escape(std::string& out, char32_t c);

// A double-quoted Python string of any text, safe for source files and docstrings: NUL, tab, line feed, carriage
// return, backslash and double quote take their short escapes; a combining mark, and every character that is not
// printable (controls, format characters, separators other than the blank, private-use, unassigned), is written by
// code point as \xNN, \uNNNN or \UNNNNNNNN; every other byte, the single quote included, stays as it is.
std::string quote_python_text(std::string_view text);

// Whether `quote_python_text` writes the text as it is between its quotes, with no escape.
bool quote_python_text_is_plain(std::string_view text);

// Whether `quote_python_text` of the UTF-8 text uses only escapes that JSON shares (no \0, \xNN or \UNNNNNNNN).
bool quoted_python_text_is_json(std::string_view text);

}  // namespace tolvane::naming
