// Writes a JSON value as pretty text: one member per line, two spaces per level, keys in the value's order.
#include "json/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/invariant.h"

namespace tolvane::json {

namespace {

void append_escaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative, pass the
    // test below 0x20 and index kHex out of range.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          // Bytes from 0x80 up are copied as they are, so non-ASCII text stays UTF-8 and is not
          // escaped.
          out += ch;
        }
    }
  }
  out += '"';
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

// Starts where the caller stopped, after the indentation or the key, and ends without a newline.
// `level` is the depth of the line the value begins on: the closing bracket goes there, the
// entries one level deeper.
void write_value(std::string& out, const Value& value, int level) {
  switch (value.kind()) {
    case ValueKind::Null: out += "null"; return;
    case ValueKind::Bool: out += value.as_bool() ? "true" : "false"; return;
    case ValueKind::Unsigned: out += std::to_string(value.as_unsigned()); return;
    case ValueKind::Signed: out += std::to_string(value.as_signed()); return;
    case ValueKind::Float: out += format_json_double(value.as_float()); return;
    case ValueKind::Text: append_escaped(out, value.as_text()); return;
    case ValueKind::Array: {
      const Array& items = value.as_array();
      if (items.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (std::size_t i = 0; i < items.size(); ++i) {
        indent(out, level + 1);
        write_value(out, items[i], level + 1);
        if (i + 1 < items.size()) out += ',';
        out += '\n';
      }
      indent(out, level);
      out += ']';
      return;
    }
    case ValueKind::Object: {
      const Object& members = value.as_object();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      std::size_t i = 0;
      for (const auto& [key, member] : members) {
        indent(out, level + 1);
        append_escaped(out, key);
        out += ": ";
        write_value(out, member, level + 1);
        // Counts the member just written, so the last one gets no comma.
        if (++i < members.size()) out += ',';
        out += '\n';
      }
      indent(out, level);
      out += '}';
      return;
    }
  }
  // Every case above returns, so a new ValueKind needs its own case here; write_compact_value also
  // sends its scalars through this switch.
  TOLVANE_UNREACHABLE("unknown JSON value kind");
}

void write_compact_value(std::string& out, const Value& value) {
  switch (value.kind()) {
    case ValueKind::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : value.as_array()) {
        if (!first) out += ',';
        first = false;
        write_compact_value(out, item);
      }
      out += ']';
      return;
    }
    case ValueKind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) out += ',';
        first = false;
        append_escaped(out, key);
        out += ':';
        write_compact_value(out, member);
      }
      out += '}';
      return;
    }
    // Scalars look the same in both forms. The level plays no part, as only arrays and objects
    // indent.
    default: write_value(out, value, 0); return;
  }
}

}  // namespace

std::string write_compact(const Value& value) {
  std::string out;
  write_compact_value(out, value);
  return out;
}

std::string write_pretty(const Value& value) {
  std::string out;
  write_value(out, value, 0);
  return out;
}

std::string quote_json_string(std::string_view text) {
  std::string out;
  append_escaped(out, text);
  return out;
}

std::string format_json_double(double value) {
  // JSON has no notation for NaN or the infinities.
  if (!std::isfinite(value)) return "null";
  // -0.0 compares equal to 0, so its sign has to be asked for separately.
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  // The shortest round-trip digits and their decimal exponent, laid out as the usual JSON writers do.
  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same double: 1500
  // becomes "1.5e+03".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  TOLVANE_INVARIANT(ec == std::errc(), "a double fits the buffer");
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  std::string out;
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e_pos = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e_pos)) {
    if (c != '.') digits += c;
  }
  // The copy gives atoi the terminating zero that the view lacks; atoi also accepts the "+" of
  // "+03".
  const int exponent = std::atoi(std::string(text.substr(e_pos + 1)).c_str());
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits are d1.d2d3... x 10^exponent, so the point stands after `point` digits
  // Whole numbers below 1e16: 1500 has digits "15" and point 4, so two zeros are added, giving
  // "1500.0". The ".0" keeps it recognizable as a float.
  if (length <= point && point <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(point - length), '0');
    out += ".0";
  } else if (0 < point && point <= 16) {
    // The point falls inside the digits: 12.5 has digits "125" and point 2.
    out += digits.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(point));
  } else if (-5 < point && point <= 0) {
    // Small fractions down to 1e-5: 0.00012 has digits "12" and point -3, so three zeros follow
    // "0.". For 1e-6 the point is -5, which goes to the exponent form.
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    // One digit stands before the point, so the exponent is point - 1: 1.5e20 has point 21 and is
    // written "1.5e20", without a "+".
    out += digits.substr(0, 1);
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(point - 1);
  }
  return out;
}

bool written_whole_with_point_zero(double value) {
  // The bound mirrors `point <= 16` in format_json_double: 1e16 has point 17 and is written
  // "1e16". The two must change together.
  return std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e16;
}

bool quoted_without_escapes(std::string_view text) {
  // The same characters that append_escaped escapes; for text without them, quote_json_string adds
  // only the quotes.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace tolvane::json
