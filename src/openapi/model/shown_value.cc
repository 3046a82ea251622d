// Rendering of offending values in reader messages.
#include "openapi/model/shown_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/debug_quote.h"

namespace tolvane::openapi::shown {

// Words values for messages. The float helper lays out the digits of std::to_chars again in its
// own notation, and the other functions add a kind word or quotes.
std::string float_text(double value) {
  // Non-finite values leave first because their to_chars text has no exponent to parse.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out;
  if (std::signbit(value)) out += '-';
  double magnitude = std::fabs(value);
  // Tested after the sign is written, so negative zero gives "-0.0".
  if (magnitude == 0.0) return out + "0.0";

  // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]xx".
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  int exponent = 0;
  // std::from_chars rejects a leading plus, so it is skipped; a minus is left for it to parse.
  std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      // 1500 has digits "15" and exponent 3, so whole is 4 and two zeros are added: "1500.0". For
      // 12.5, digits "125" split after two: "12.5".
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, whole);
        out += '.';
        out.append(digits, whole);
      }
    } else {
      out += "0.";
      // 0.00015 has exponent -4, so three zeros go before "15".
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  // A single digit gets no point and the exponent no padding: 1e-7 stays "1e-7".
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

std::string quoted(std::string_view text) { return platform::debug_quoted(text); }

std::string null_value() { return "null"; }
std::string unit_value() { return "unit value"; }
std::string boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }
std::string integer(std::uint64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string integer(std::int64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string floating(double value) { return "floating point `" + float_text(value) + "`"; }
std::string string(std::string_view text) { return "string " + quoted(text); }
std::string sequence() { return "sequence"; }
std::string map() { return "map"; }
std::string byte_array() { return "byte array"; }

}  // namespace tolvane::openapi::shown
