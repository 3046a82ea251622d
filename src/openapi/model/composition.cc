// The numbering of a composition written as a mapping.
#include "openapi/model/composition.h"

#include <limits>

namespace tolvane::openapi {

// Turns a mapping key's text into a position, digit by digit, and words the error for a key that
// gives none.
std::optional<std::uint64_t> composition_key_number(std::string_view key) {
  if (!key.empty() && key.front() == '+') key.remove_prefix(1);
  // Also refuses a lone "+", which the line above has emptied.
  if (key.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently: at value
    // 1844674407370955161 a digit 5 passes, while for 6 the bound drops to 1844674407370955160 and
    // the key is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string composition_key_error(std::string_view key) {
  std::string out = "composition map key ";
  out.append(key).append(" is not a non-negative integer");
  return out;
}

}  // namespace tolvane::openapi
