// Texts that pydantic turns into a value of another kind when it validates a str as a primitive outside strict
// mode.
#include "ir/types/lax_text_coercion.h"

#include <array>
#include <string>

#include "naming/ascii.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::ir {
namespace {

// What a text reads as where Python's int() and float() (pydantic 1) or pydantic 2's number parsing read it.
enum class NumberText {
  None,
  Whole,    // digits, with nothing but zeros after a point: 2.0 is an int to pydantic 2
  Decimal,  // a fraction or an exponent
  NaN,
  Infinity,
};

bool is_decimal_digit(char32_t c) { return naming::is_digit(c) || platform::general_category(c) == "Nd"; }

// Digits with single underscores between them, from `at`; false when there is no digit.
bool read_digits(std::u32string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size()) {
    if (is_decimal_digit(text[at])) {
      ++at;
    } else if (text[at] == U'_' && at > start && at + 1 < text.size() && is_decimal_digit(text[at + 1])) {
      ++at;
    } else {
      break;
    }
  }
  return at > start;
}

bool equals_ignoring_ascii_case(std::u32string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (naming::to_lower(text[i]) != static_cast<char32_t>(word[i])) return false;
  }
  return true;
}

NumberText read_number(std::string_view utf8) {
  const std::u32string decoded = platform::decode_utf8(utf8);
  std::u32string_view text = decoded;
  while (!text.empty() && platform::is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && platform::is_white_space(text.back())) text.remove_suffix(1);
  if (!text.empty() && (text.front() == U'+' || text.front() == U'-')) text.remove_prefix(1);
  if (equals_ignoring_ascii_case(text, "nan")) return NumberText::NaN;
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity")) {
    return NumberText::Infinity;
  }
  std::size_t at = 0;
  const bool whole_digits = read_digits(text, at);
  bool zero_fraction = true;
  bool fraction_digits = false;
  if (at < text.size() && text[at] == U'.') {
    const std::size_t point = ++at;
    fraction_digits = read_digits(text, at);
    for (std::size_t i = point; i < at; ++i) zero_fraction = zero_fraction && (text[i] == U'0' || text[i] == U'_');
  }
  if (!whole_digits && !fraction_digits) return NumberText::None;
  bool exponent = false;
  if (at < text.size() && (text[at] == U'e' || text[at] == U'E')) {
    ++at;
    if (at < text.size() && (text[at] == U'+' || text[at] == U'-')) ++at;
    if (!read_digits(text, at)) return NumberText::None;
    exponent = true;
  }
  if (at != text.size()) return NumberText::None;
  return whole_digits && zero_fraction && !exponent ? NumberText::Whole : NumberText::Decimal;
}

// The words that pydantic's bool takes, compared without regard to ASCII case.
constexpr std::array<std::string_view, 12> kBoolWords = {"0",   "1",  "f", "t",    "n",     "y",
                                                         "no", "yes", "on", "off", "false", "true"};

bool is_bool_word(std::string_view text) {
  const std::string lower = naming::ascii_lower(text);
  for (const std::string_view word : kBoolWords) {
    if (lower == word) return true;
  }
  return false;
}

// A text that starts like an ISO date, "2024-", which the datetime and date parsers of both versions read on.
bool starts_like_iso_date(std::string_view text) {
  if (text.size() < 5 || text[4] != '-') return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!naming::is_digit(text[i])) return false;
  }
  return true;
}

}  // namespace

bool lax_mode_converts_text(PrimitiveKind kind, std::string_view text) {
  switch (kind) {
    case PrimitiveKind::Bool:
      return is_bool_word(text);
    case PrimitiveKind::Int:
    case PrimitiveKind::Int64:
      return read_number(text) == NumberText::Whole;
    case PrimitiveKind::Float:
      return read_number(text) != NumberText::None;
    case PrimitiveKind::DateTime:
    case PrimitiveKind::Date: {
      // A number is seconds since the epoch (an infinity the largest or smallest value) to pydantic 1.
      const NumberText number = read_number(text);
      return (number != NumberText::None && number != NumberText::NaN) || starts_like_iso_date(text);
    }
    case PrimitiveKind::BoolLiteralFalse:
    case PrimitiveKind::BoolLiteralTrue:
    case PrimitiveKind::Str:
    case PrimitiveKind::Bytes:
    case PrimitiveKind::Any:
      return false;
  }
  return false;
}

}  // namespace tolvane::ir
