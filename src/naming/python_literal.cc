// Document values written as Python literals, and text made safe inside a double-quoted Python string.
#include "naming/python_literal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::naming {
namespace {

// Turns document values and raw text into Python source text. python_literal picks a writer by
// value kind and recurses into arrays and objects, where a null at any depth makes the whole
// result absent; python_literal_pieces walks the same tree but cuts it at the separators. Escaping
// has two paths: append_escaped serves the literals and escape_python_string, while
// quote_python_text works sequence by sequence and also escapes combining and unprintable
// characters. Integers go through js_integer_text, which rounds above 2^53, and
// python_literal_int64 can fall back to the exact digits when the rounded ones no longer fit
// int64.
constexpr std::uint64_t kMaxSafeInteger = std::uint64_t{1} << 53;

// Writes two digits even for small values, because Python's \x takes exactly two: 0x1b gives \x1b
// and 0x01 gives \x01.
void append_control_escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// The escapes shared by literals and escaped strings; `quote` is the quote character to escape, or 0.
void append_escaped(std::string& out, std::string_view text, char quote, bool escape_tab) {
  // Characters that need no escape are copied in runs rather than one by one.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A quote of 0 means there is none to escape. Without the second test a NUL in the text would
    // match it and come out as a backslash and a raw NUL instead of \x00.
    const bool quoted = c == quote && quote != 0;
    if (static_cast<unsigned char>(c) >= 0x7F) {
      char32_t invisible = 0;
      const std::size_t length = invisible_control_length(text, i, invisible);
      // The byte stays in the current run, so visible non-ASCII text is copied unchanged.
      if (length == 0) continue;
      out.append(text, run, i - run);
      append_code_point_escape(out, invisible);
      // The loop's own ++i makes the last step. For U+200B, three bytes long, at i = 4, i becomes
      // 6 and the next run starts at 7.
      i += length - 1;
      run = i + 1;
      continue;
    }
    if (c != '\\' && !quoted && static_cast<unsigned char>(c) >= 0x20) continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        // The run was cut before the tab, so a tab that needs no escape must still be written here
        // or it would be lost.
        out += escape_tab ? "\\t" : "\t";
        break;
      default:
        if (quoted) {
          out += '\\';
          out += c;
        } else {
          append_control_escape(out, static_cast<unsigned char>(c));
        }
    }
  }
  out.append(text, run);
}

std::string text_literal(std::string_view text) {
  const bool single = text.find('"') != std::string_view::npos && text.find('\'') == std::string_view::npos;
  std::string out(1, single ? '\'' : '"');
  // Single quotes are chosen only when the text holds none, so no quote character needs an escape.
  append_escaped(out, text, single ? 0 : '"', true);
  out += single ? '\'' : '"';
  return out;
}

// The shortest digits that read back as `value` (positive, finite) and the decimal exponent of the first one.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

// Without a precision, to_chars gives the shortest form that reads back as the same value. 125 is
// written as 1.25e+02, which becomes digits "125" and exponent 2.
ShortestDigits shortest_digits(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  ShortestDigits out;
  for (const char c : text.substr(0, e)) {
    if (c != '.') out.digits += c;
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  // atoi needs a terminated string, which a view into the buffer is not; it accepts the sign and
  // leading zero of "+02".
  out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return out;
}

std::string float_literal(double value) {
  // YAML documents can hold infinities and NaN, which have no literal of their own in Python.
  if (std::isnan(value)) return "float(\"nan\")";
  if (std::isinf(value)) return value < 0 ? "float(\"-inf\")" : "float(\"inf\")";
  // signbit, unlike a comparison with 0, also sees the sign of negative zero, which is written as
  // -0.0.
  std::string out = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return out + "0.0";
  const ShortestDigits shortest = shortest_digits(magnitude);
  const std::string& d = shortest.digits;
  const int n = static_cast<int>(d.size());
  const int e = shortest.exponent;
  // Exponents from -5 to 15 are written without an exponent part. For digits "125", e = 4 gives
  // 12500.0, e = 1 gives 12.5 and e = -3 gives 0.00125. The ".0" keeps a whole number a float in
  // Python.
  if (e >= -5 && e <= 15) {
    if (e >= n - 1) return out + d + std::string(static_cast<std::size_t>(e - n + 1), '0') + ".0";
    const auto whole = static_cast<std::size_t>(e + 1);
    if (e >= 0) return out + d.substr(0, whole) + "." + d.substr(whole);
    return out + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
  }
  // No ".0" is needed here, since the exponent alone makes Python read a float: 1e16 is written as
  // 1e+16.
  out += d.substr(0, 1);
  if (n > 1) out += "." + d.substr(1);
  return out + (e < 0 ? "e-" : "e+") + std::to_string(e < 0 ? -e : e);
}

// `magnitude` above 2^53: the nearest double's digits, padded with zeros to the exponent.
std::string rounded_integer_digits(std::uint64_t magnitude) {
  const ShortestDigits shortest = shortest_digits(static_cast<double>(magnitude));
  if (shortest.exponent >= 21) {
    std::string out = shortest.digits.substr(0, 1);
    if (shortest.digits.size() > 1) out += "." + shortest.digits.substr(1);
    return out + "e+" + std::to_string(shortest.exponent);
  }
  // The zeros restore the number's width: 18446744073709551615 has shortest digits
  // "18446744073709552" and exponent 19, so three zeros pad it to 20 digits, 18446744073709552000.
  std::string out = shortest.digits;
  const auto width = static_cast<std::size_t>(shortest.exponent) + 1;
  if (out.size() < width) out.resize(width, '0');
  return out;
}

std::string integer_text(bool negative, std::uint64_t magnitude) {
  const std::string sign = negative ? "-" : "";
  if (magnitude <= kMaxSafeInteger) return sign + std::to_string(magnitude);
  return sign + rounded_integer_digits(magnitude);
}

std::uint64_t magnitude_of(std::int64_t value) {
  // Negation is done in unsigned arithmetic because the magnitude of the smallest int64, 2^63,
  // does not fit the signed type.
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

bool parses_as_int64(std::string_view text) {
  std::int64_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Overflow shows in ec, while the pointer test refuses text that is a number only at its start,
  // such as "12x".
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string exact_integer_text(const json::Value& value) {
  return value.is_unsigned() ? std::to_string(value.as_unsigned()) : std::to_string(value.as_signed());
}

std::string js_text_of(const json::Value& value) {
  return value.is_unsigned() ? js_integer_text(value.as_unsigned()) : js_integer_text(value.as_signed());
}

bool needs_code_point_escape(char32_t c) {
  // A combining mark is escaped even when it counts as printable, since shown as itself it would
  // merge with the character before it.
  return platform::is_grapheme_extend(c) || !platform::is_printable(c);
}

}  // namespace

void append_code_point_escape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  int digits = 8;
  if (c < 0x100) {
    out += "\\x";
    digits = 2;
  } else if (c < 0x10000) {
    out += "\\u";
    digits = 4;
  } else {
    out += "\\U";
  }
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

bool is_invisible_control(char32_t c) {
  if (c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
  // The first format character is U+00AD, the soft hyphen, so lower code points need no category
  // lookup. C0 controls give false here; append_escaped handles them itself.
  if (c < 0xAD) return false;
  const std::string_view category = platform::general_category(c);
  return category == "Cf" || category == "Zl" || category == "Zp";
}

// The index i must lie inside the text. code_point is written only when the result is not 0.
std::size_t invisible_control_length(std::string_view text, std::size_t i, char32_t& code_point) {
  if (static_cast<unsigned char>(text[i]) < 0x7F) return 0;
  const std::size_t length = platform::utf8_sequence_length(text, i);
  if (length == 0) return 0;
  const char32_t decoded = platform::decode_utf8(text.substr(i, length)).front();
  if (!is_invisible_control(decoded)) return 0;
  code_point = decoded;
  return length;
}

bool holds_invisible_control(std::string_view text) {
  char32_t code_point = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (invisible_control_length(text, i, code_point) != 0) return true;
  }
  return false;
}

std::string quote_python_text(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::size_t length = platform::utf8_sequence_length(text, i);
    if (length == 0) {  // not UTF-8: the byte is kept as it is
      out += c;
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    // Advancing before the switch lets each case simply continue, and lets the NUL case look at
    // the byte that follows.
    i += length;
    switch (c) {
      case '\0': {
        // A digit after "\0" would be read into an octal escape.
        const bool octal_follows = i < text.size() && text[i] >= '0' && text[i] <= '7';
        // \x stops after two digits, so it cannot absorb the next one: NUL and "7" give \x007,
        // where \07 would be the bell character. Before "8" or "9" the short form stays, as these
        // are not octal digits.
        out += octal_follows ? "\\x00" : "\\0";
        continue;
      }
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      default: break;
    }
    const char32_t code_point = platform::decode_utf8(sequence).front();
    if (needs_code_point_escape(code_point)) {
      append_code_point_escape(out, code_point);
    } else {
      out += sequence;
    }
  }
  return out + '"';
}

// Follows the same branches as quote_python_text without building the string. A character that
// gains an escape there must return false here too, or the two will disagree.
bool quote_python_text_is_plain(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = platform::utf8_sequence_length(text, i);
    if (length == 0) {  // not UTF-8: the byte is kept as it is
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    i += length;
    switch (sequence.front()) {
      case '\0':
      case '\t':
      case '\r':
      case '\n':
      case '\\':
      case '"':
        return false;
      default:
        break;
    }
    if (needs_code_point_escape(platform::decode_utf8(sequence).front())) return false;
  }
  return true;
}

bool quoted_python_text_is_json(std::string_view text) {
  for (const char32_t code_point : platform::decode_utf8(text)) {
    if (code_point == U'\0') return false;
    // These have short escapes that JSON shares; without this line the next test could reject them
    // as unprintable characters below 0x100.
    if (code_point == U'\t' || code_point == U'\r' || code_point == U'\n') continue;
    if (needs_code_point_escape(code_point) && (code_point < 0x100 || code_point >= 0x10000)) return false;
  }
  return true;
}

std::string js_integer_text(std::uint64_t value) { return integer_text(false, value); }

std::string js_integer_text(std::int64_t value) { return integer_text(value < 0, magnitude_of(value)); }

std::optional<std::string> python_literal(const json::Value& value) {
  switch (value.kind()) {
    case json::ValueKind::Null:
      return std::nullopt;
    case json::ValueKind::Bool:
      return value.as_bool() ? "True" : "False";
    case json::ValueKind::Unsigned:
    case json::ValueKind::Signed:
      return js_text_of(value);
    case json::ValueKind::Float:
      return float_literal(value.as_float());
    case json::ValueKind::Text:
      return text_literal(value.as_text());
    case json::ValueKind::Array: {
      std::string out = "[";
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        auto literal = python_literal(item);
        // One null item gives up the whole list rather than being left out, which would shift the
        // items after it.
        if (!literal) return std::nullopt;
        if (!first) out += ", ";
        first = false;
        out += *literal;
      }
      return out + "]";
    }
    case json::ValueKind::Object: {
      std::string out = "{";
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        auto literal = python_literal(member);
        if (!literal) return std::nullopt;
        if (!first) out += ", ";
        first = false;
        out += text_literal(key) + ": " + *literal;
      }
      return out + "}";
    }
  }
  return std::nullopt;
}

namespace {

// Writes to the last piece, so pieces must not be empty on entry. A new piece starts before each
// item but the first, and brackets stay with their neighbours: [1, [2, 3]] gives "[1", "[2" and
// "3]]". On false the pieces are left half written, and python_literal_pieces drops them.
bool append_literal_pieces(const json::Value& value, std::vector<std::string>& pieces) {
  switch (value.kind()) {
    case json::ValueKind::Array: {
      pieces.back() += '[';
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        if (!first) pieces.emplace_back();
        first = false;
        if (!append_literal_pieces(item, pieces)) return false;
      }
      pieces.back() += ']';
      return true;
    }
    case json::ValueKind::Object: {
      pieces.back() += '{';
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) pieces.emplace_back();
        first = false;
        // The key goes into the same piece as the start of its value, so a cut cannot part them.
        pieces.back() += text_literal(key) + ": ";
        if (!append_literal_pieces(member, pieces)) return false;
      }
      pieces.back() += '}';
      return true;
    }
    default: {
      std::optional<std::string> literal = python_literal(value);
      if (!literal) return false;
      pieces.back() += *literal;
      return true;
    }
  }
}

}  // namespace

std::optional<std::vector<std::string>> python_literal_pieces(const json::Value& value) {
  std::vector<std::string> pieces(1);
  if (!append_literal_pieces(value, pieces)) return std::nullopt;
  return pieces;
}

std::string double_quoted_python_literal(std::string_view text) {
  std::string out = "\"";
  append_escaped(out, text, '"', true);
  return out + '"';
}

std::optional<std::string> python_literal_int64(const json::Value& value, bool exact_int64) {
  if (!value.is_integer()) return python_literal(value);
  std::string rounded = js_text_of(value);
  // 9223372036854775807 rounds to 9223372036854776000, which overflows int64, so its exact digits
  // are returned below. An unsigned value beyond the int64 range fails both tests and stays
  // rounded.
  if (!exact_int64 || parses_as_int64(rounded)) return rounded;
  std::string exact = exact_integer_text(value);
  if (parses_as_int64(exact)) return exact;
  return rounded;
}

std::string escape_python_string(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A tab stays raw here, unlike in double_quoted_python_literal, which writes it as \t.
  append_escaped(out, text, '"', false);
  return out;
}

}  // namespace tolvane::naming
