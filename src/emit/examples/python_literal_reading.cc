#include "emit/examples/python_literal_reading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/utf8.h"

namespace tolvane::emit::examples {
namespace {

constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;

// JSON knows no single-quoted string and no \x escape; text that is not UTF-8 is left to the text.
LiteralReading text_reading(const std::string& text) {
  if (!platform::is_valid_utf8(text)) return LiteralReading::Text;
  const bool single_quoted = text.find('"') != std::string::npos && text.find('\'') == std::string::npos;
  const bool control_escape = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t';
  });
  return single_quoted || control_escape ? LiteralReading::Nothing : LiteralReading::Value;
}

// The first that reads as nothing decides; else one that only its text tells.
LiteralReading combined(LiteralReading a, LiteralReading b) {
  if (a == LiteralReading::Nothing || b == LiteralReading::Nothing) return LiteralReading::Nothing;
  if (a == LiteralReading::Text || b == LiteralReading::Text) return LiteralReading::Text;
  return LiteralReading::Value;
}

}  // namespace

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
