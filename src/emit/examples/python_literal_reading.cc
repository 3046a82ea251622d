/*
 * Works out how a value's Python literal would read as JSON by walking the value, without writing
 * or parsing the literal. `python_literal_reading` sorts the value into one of three outcomes,
 * while `python_literal_read_back` builds the value that reading would give. Both recurse through
 * arrays and objects, check object keys as strictly as texts, and hand `python_constants` down
 * unchanged. They part on large integers: the first answers that only the text can tell, the
 * second rounds them through `js_rounded_integer`. The rules for quotes and escapes stand in both
 * `text_reading` and `text_reads_back`, so a change to one usually needs the other.
 */
#include "emit/examples/python_literal_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "naming/python_literal.h"
#include "platform/utf8.h"

namespace tolvane::emit::examples {
namespace {

// Each integer up to this magnitude has an exact double. The next one, 9007199254740993, has none
// and rounds to 9007199254740992, so comparisons include the bound itself.
constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;

// JSON knows no single-quoted string and no \x escape; text that is not UTF-8 is left to the text.
LiteralReading text_reading(const std::string& text) {
  if (!platform::is_valid_utf8(text)) return LiteralReading::Text;
  // `say "hi"` counts as single-quoted; a text holding both kinds of quote does not.
  const bool single_quoted = text.find('"') != std::string::npos && text.find('\'') == std::string::npos;
  const bool control_escape = std::any_of(text.begin(), text.end(), [](char c) {
    // Without the cast, a platform with signed `char` would take bytes from 0x80 up as negative
    // and count them as controls.
    return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t';
  });
  return single_quoted || control_escape ? LiteralReading::Nothing : LiteralReading::Value;
}

// The first that reads as nothing decides; else one that only its text tells.
LiteralReading combined(LiteralReading a, LiteralReading b) {
  // Nothing outweighs Text, so the order in which parts are combined does not change the result.
  if (a == LiteralReading::Nothing || b == LiteralReading::Nothing) return LiteralReading::Nothing;
  if (a == LiteralReading::Text || b == LiteralReading::Text) return LiteralReading::Text;
  return LiteralReading::Value;
}

// Whether a text's Python literal reads as JSON: double quotes, and only the escapes JSON shares (those of line
// ends, tabs, backslashes and quotes, and \uNNNN of an invisible control); any other byte stands as itself.
bool text_reads_back(const std::string& text) {
  if (text.find('"') != std::string::npos && text.find('\'') == std::string::npos) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
    char32_t invisible = 0;
    const std::size_t length = c < 0x7F ? 0 : naming::invisible_control_length(text, i, invisible);
    if (length == 0) continue;
    // Below 0x100 Python writes a \x escape and from 0x10000 a \U one, and JSON has neither. Only
    // the four-digit form between them is shared.
    if (invisible < 0x100 || invisible >= 0x10000) return false;
    // Skips the rest of the character's bytes; the loop's increment covers the last one.
    i += length - 1;
  }
  return true;
}

}  // namespace

json::Value js_rounded_integer(const json::Value& integer) {
  const bool negative = integer.is_signed() && integer.as_signed() < 0;
  std::string digits = integer.is_unsigned() ? naming::js_integer_text(integer.as_unsigned())
                                             : naming::js_integer_text(integer.as_signed());
  // The sign is dropped so that the digits can be read into an unsigned magnitude, which has room
  // for values beyond the signed range.
  if (negative) digits.erase(0, 1);
  std::uint64_t magnitude = 0;
  const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // Past 2^64 the digits are the nearest double's, which is what they read as.
  if (read.ec != std::errc()) {
    return json::Value::floating(integer.is_unsigned() ? static_cast<double>(integer.as_unsigned())
                                                       : static_cast<double>(integer.as_signed()));
  }
  if (!negative) return json::Value::unsigned_integer(magnitude);
  constexpr std::uint64_t kMinInt64Magnitude = std::uint64_t{1} << 63;
  // Subtracting in unsigned arithmetic reaches the smallest signed integer without overflow. That
  // integer itself is written -9223372036854776000, past the limit, and so leaves through the
  // floating return below.
  if (magnitude <= kMinInt64Magnitude) return json::Value::signed_integer(static_cast<std::int64_t>(0 - magnitude));
  return json::Value::floating(-static_cast<double>(magnitude));
}

std::optional<json::Value> python_literal_read_back(const json::Value& value, bool python_constants) {
  switch (value.kind()) {
    case json::ValueKind::Null:
    case json::ValueKind::Bool:
      return python_constants ? std::optional<json::Value>(value) : std::nullopt;
    case json::ValueKind::Unsigned:
    case json::ValueKind::Signed:
      return js_rounded_integer(value);
    case json::ValueKind::Float:
      return std::isfinite(value.as_float()) ? std::optional<json::Value>(value) : std::nullopt;
    case json::ValueKind::Text:
      return text_reads_back(value.as_text()) ? std::optional<json::Value>(value) : std::nullopt;
    case json::ValueKind::Array: {
      json::Array items;
      for (const json::Value& item : value.as_array()) {
        std::optional<json::Value> read = python_literal_read_back(item, python_constants);
        // One unreadable item makes the whole array unreadable; no partial result is returned.
        if (!read) return std::nullopt;
        items.push_back(std::move(*read));
      }
      return json::Value::array(std::move(items));
    }
    case json::ValueKind::Object: {
      json::Object members;
      for (const auto& [key, member] : value.as_object()) {
        std::optional<json::Value> read = python_literal_read_back(member, python_constants);
        // The key must read back too, since it is written as a text literal like any other.
        if (!read || !text_reads_back(key)) return std::nullopt;
        members.insert_or_assign(key, std::move(*read));
      }
      return json::Value::object(std::move(members));
    }
  }
  return std::nullopt;
}

LiteralReading python_literal_reading(const json::Value& value, bool python_constants) {
  switch (value.kind()) {
    case json::ValueKind::Null:
    case json::ValueKind::Bool:
      return python_constants ? LiteralReading::Value : LiteralReading::Nothing;
    case json::ValueKind::Unsigned:
      return value.as_unsigned() <= kExactInDouble ? LiteralReading::Value : LiteralReading::Text;
    case json::ValueKind::Signed:
      return value.as_signed() >= -static_cast<std::int64_t>(kExactInDouble) ? LiteralReading::Value
                                                                              : LiteralReading::Text;
    case json::ValueKind::Float:
      return std::isfinite(value.as_float()) ? LiteralReading::Value : LiteralReading::Nothing;
    case json::ValueKind::Text:
      return text_reading(value.as_text());
    case json::ValueKind::Array: {
      LiteralReading reading = LiteralReading::Value;
      for (const json::Value& item : value.as_array()) {
        reading = combined(reading, python_literal_reading(item, python_constants));
        // Only Nothing ends the walk early. After Text a later item can still turn the result into
        // Nothing, as an infinity following a huge integer does.
        if (reading == LiteralReading::Nothing) break;
      }
      return reading;
    }
    case json::ValueKind::Object: {
      LiteralReading reading = LiteralReading::Value;
      for (const auto& [key, member] : value.as_object()) {
        reading = combined(reading, combined(text_reading(key), python_literal_reading(member, python_constants)));
        if (reading == LiteralReading::Nothing) break;
      }
      return reading;
    }
  }
  return LiteralReading::Text;
}

}  // namespace tolvane::emit::examples
