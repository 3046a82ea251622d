// Writes a JSON value as pretty text: one member per line, two spaces per level, keys in the value's order.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace tolvane::json {

// Objects and arrays put each member on its own line, indented two spaces per level, with ": " between key
// and value; empty ones are written "{}" and "[]". Strings escape only the quote, the backslash and control
// characters; every other character is written as itself. No final line break.
std::string write_pretty(const Value& value);

// The same text without any white space between tokens.
std::string write_compact(const Value& value);

// A JSON string literal of the text, with the escapes above.
std::string quote_json_string(std::string_view text);

// Whether `quote_json_string` writes the text as it is between its quotes: it holds no quote, backslash or control
// character. Python's literals of such a text are the same.
bool quoted_without_escapes(std::string_view text);

// A double as JSON writes it: the shortest text that reads back as the same double, with ".0" on integral
// values ("1.0", "0.25", "1e21", "1.5e-7"); a value that JSON cannot hold (infinite, NaN) is written null.
std::string format_json_double(double value);

// Whether `format_json_double` writes the value as the whole number it is followed by ".0": a finite integral
// value below 10^16 in magnitude, above which it writes an exponent. Python's float literals draw the same line.
bool written_whole_with_point_zero(double value);

}  // namespace tolvane::json
