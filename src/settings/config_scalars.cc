// The strict readings of plain scalars in a configuration file: null, booleans and unsigned integers.
#include "settings/config_scalars.h"

namespace tolvane::settings {

namespace {

// Decides whether a scalar's text is null, a boolean or an unsigned 32-bit number, without regard
// to the locale. Null and boolean words go through one case-blind comparison, whose second
// argument must already be lower case. The number parser strips the sign, then the base prefix,
// and only then builds the value digit by digit, so the order of its steps matters.
bool ascii_iequals(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

// 99 lies above every base used here, so the caller's single test against the base refuses both a
// foreign character and a digit too large for it.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

bool is_null_scalar_text(std::string_view text) {
  return text.empty() || text == "~" || ascii_iequals(text, "null");
}

std::optional<bool> parse_config_bool(std::string_view text) {
  if (ascii_iequals(text, "true")) return true;
  if (ascii_iequals(text, "false")) return false;
  return std::nullopt;
}

std::optional<std::uint32_t> parse_config_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-') return std::nullopt;
  int base = 10;
  if (text.size() >= 2 && text[0] == '0') {
    switch (text[1]) {
      case 'x': case 'X': base = 16; break;
      case 'o': case 'O': base = 8; break;
      case 'b': case 'B': base = 2; break;
      default: break;
    }
    if (base != 10) text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  bool after_underscore = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      // Only a single underscore with a digit on each side.
      if (digits == 0 || after_underscore || i + 1 == text.size()) return std::nullopt;
      after_underscore = true;
      continue;
    }
    const int d = digit_value(c);
    if (d >= base) return std::nullopt;
    after_underscore = false;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Tested after each digit, so the 64-bit value cannot wrap: 4294967296 is refused at its last
    // digit.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    ++digits;
  }
  // A decimal number of two or more digits may not begin with 0.
  if (base == 10 && digits > 1 && text.front() == '0') return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace tolvane::settings
