// Member names with the value's marks spelled as words.
#include "naming/spelled_enum_names.h"

#include <array>
#include <utility>

#include "naming/ascii.h"
#include "naming/enum_names.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::naming {

namespace {

constexpr std::array<std::pair<char, std::string_view>, 35> kMarkWords = {{
    {'\t', "TAB"},          {'\n', "NEWLINE"},       {' ', "SPACE"},         {'!', "EXCLAMATION"},
    {'"', "QUOTE"},         {'#', "HASH"},           {'$', "DOLLAR"},        {'%', "PERCENT"},
    {'&', "AMPERSAND"},     {'\'', "APOSTROPHE"},    {'(', "LEFT_PAREN"},    {')', "RIGHT_PAREN"},
    {'*', "ASTERISK"},      {'+', "PLUS"},           {',', "COMMA"},         {'-', "MINUS"},
    {'.', "DOT"},           {'/', "SLASH"},          {':', "COLON"},         {';', "SEMICOLON"},
    {'<', "LESS_THAN"},     {'=', "EQUALS"},         {'>', "GREATER_THAN"},  {'?', "QUESTION"},
    {'@', "AT"},            {'[', "LEFT_BRACKET"},   {'\\', "BACKSLASH"},    {']', "RIGHT_BRACKET"},
    {'^', "CARET"},         {'_', "UNDERSCORE"},     {'`', "BACKTICK"},      {'{', "LEFT_BRACE"},
    {'|', "PIPE"},          {'}', "RIGHT_BRACE"},    {'~', "TILDE"},
}};

std::string_view mark_word(char c) {
  for (const auto& [mark, word] : kMarkWords) {
    if (mark == c) return word;
  }
  return {};
}

// The words of the marks, joined by "_"; characters without a word (non-ASCII ones) are passed over.
std::string mark_words(std::string_view marks) {
  std::string out;
  for (const char c : marks) {
    const std::string_view word = mark_word(c);
    if (word.empty()) continue;
    if (!out.empty()) out += '_';
    out += word;
  }
  return out;
}

// The value does not start with a digit, but its first letter or number is an ASCII digit. An ASCII start is
// read byte by byte; only a value with another character before its first letter or number is decoded.
bool digit_led_after_marks(std::string_view value) {
  if (!value.empty() && is_digit(value.front())) return false;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) >= 0x80) break;
    if (is_letter_or_digit(c)) return is_digit(c);
  }
  if (is_ascii(value)) return false;
  for (const char32_t c : platform::decode_utf8(value)) {
    if (platform::is_alphanumeric(c)) return is_digit(c);
  }
  return false;
}

// A byte that may stand in a name: an ASCII letter or digit, or part of a non-ASCII character (a letter there is
// transliterated or dropped by the formed name, and never spelled).
bool is_name_byte(char c) { return is_letter_or_digit(c) || static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

EnumNameFitness enum_name_fitness(std::string_view value) {
  const std::string member = enum_member_name(value);
  const bool underscore_led = member.starts_with('_');
  if (underscore_led && member == "_" && !is_ascii(value)) return EnumNameFitness::kUnnameable;
  if (underscore_led && !value.empty() && all_digits(value)) return EnumNameFitness::kDigitsOnly;
  if (underscore_led || digit_led_after_marks(value)) return EnumNameFitness::kUnsuitable;
  return EnumNameFitness::kUsable;
}

std::string spelled_enum_member_name(std::string_view value) {
  std::size_t begin = 0;
  while (begin < value.size() && !is_name_byte(value[begin])) ++begin;
  if (begin == value.size()) {
    const std::string words = mark_words(value);
    return words.empty() ? enum_member_name(value) : words;
  }
  std::size_t end = value.size();
  while (end > begin && !is_name_byte(value[end - 1])) --end;
  std::string core = enum_member_name(value);
  while (core.starts_with('_')) core.erase(0, 1);
  std::string name;
  for (const std::string& part : {mark_words(value.substr(0, begin)), core, mark_words(value.substr(end))}) {
    if (part.empty()) continue;
    if (!name.empty()) name += '_';
    name += part;
  }
  if (name.empty() || is_digit(name.front())) name = name.empty() ? "VALUE" : "VALUE_" + name;
  return name;
}

std::string character_named_enum_member_name(std::string_view value) {
  constexpr std::size_t kLongest = 120;
  std::string name;
  const auto add = [&name](std::string_view word) {
    if (word.empty() || name.size() >= kLongest) return;
    if (!name.empty()) name += '_';
    for (const char c : word) name += (c == ' ' || c == '-') ? '_' : c;
  };
  for (const char32_t c : platform::decode_utf8(value)) {
    if (c < 0x80) {
      add(mark_word(static_cast<char>(c)));
      continue;
    }
    const std::string_view category = platform::general_category(c);
    if (category == "Mn" || category == "Me" || category == "Cf") continue;
    std::string character = platform::character_name(c);
    if (character.empty()) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string digits;
      for (char32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4) {
        digits.insert(digits.begin(), kHex[rest & 0xF]);
      }
      character = "U" + digits;
    }
    add(character);
  }
  return name.empty() ? "VALUE" : name;
}

std::string spelled_field_name(std::string_view wire_name) {
  if (!is_ascii(wire_name)) return {};
  for (const char c : wire_name) {
    if (is_letter_or_digit(c)) return {};
  }
  std::string name = ascii_lower(spelled_enum_member_name(wire_name));
  if (name.empty() || !is_letter(name.front())) return {};
  return name;
}

}  // namespace tolvane::naming
