// How an offending value is written inside a reader's message ("integer `5`", "string \"yes\"", "map"), and the
// texts and floats of the schema's diagnostic rendering.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::openapi::shown {

// The fewest significant digits that read back as the same double; plain notation with ".0" for whole
// numbers when 1e-5 <= |x| < 1e16, else "1.5e+300" style; "inf", "-inf" and "NaN" for the non-finite.
std::string float_text(double value);

// The text between double quotes, with \" \\ \t \r \n \0 and \u{..} for other unprintable characters.
std::string quoted(std::string_view text);

std::string null_value();  // "null"
std::string unit_value();  // "unit value"
std::string boolean(bool value);
std::string integer(std::uint64_t value);
std::string integer(std::int64_t value);
std::string floating(double value);
std::string string(std::string_view text);
std::string sequence();    // "sequence"
std::string map();         // "map"
std::string byte_array();  // "byte array"

}  // namespace tolvane::openapi::shown
