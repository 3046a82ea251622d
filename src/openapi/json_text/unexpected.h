// How a type error words the value it did not expect: "null", "boolean `true`", "string \"x\"", "map", ...
#pragma once

#include <string>
#include <string_view>

namespace tolvane::openapi::json_text {

inline constexpr std::string_view kUnexpectedNull = "null";
inline constexpr std::string_view kUnexpectedSequence = "sequence";
inline constexpr std::string_view kUnexpectedMap = "map";

std::string describe_boolean(bool value);

// "string " and the text quoted as a debug string: quotation mark and backslash escaped, \n \r \t \0 for
// those controls, and \u{hex} for other controls, characters that are not printable and combining marks.
std::string describe_string(std::string_view text);

// The quoted form used by describe_string, alone.
std::string quote_text(std::string_view text);

}  // namespace tolvane::openapi::json_text
