// Word lists and foldings of operation ids and tags.
#include "naming/name_words.h"

#include <cstddef>

#include "naming/ascii.h"

namespace tolvane::naming {
namespace {

// First byte lower-case, and every capital directly followed by a lower-case letter.
bool is_plain_camel_case(std::string_view text) {
  if (text.empty() || !is_lower(text.front())) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_lower(text[i])) continue;
    // "userProfile" passes; "userID" fails at the "I", and a capital at the end, a digit or a
    // separator fails too.
    if (is_upper(text[i]) && i + 1 < text.size() && is_lower(text[i + 1])) continue;
    return false;
  }
  return true;
}

}  // namespace

// The first letter decides much: "userProfile" gives user and profile, but "UserProfile" is not
// plain camel case and gives the single word userprofile.
std::vector<std::string> split_name_words(std::string_view text) {
  if (!is_plain_camel_case(text)) return alnum_words(text);
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (is_upper(c) && !current.empty()) {
      words.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // collected.
      current.clear();
    }
    current += to_lower(c);
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// Neighbours are taken from the input, not from the text built so far: "v_2_beta" gives "v2beta",
// but "1__a" gives "1_a", since the second "_" has no digit beside it.
std::string drop_underscores_beside_digits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      const bool digit_before = i > 0 && is_digit(text[i - 1]);
      const bool digit_after = i + 1 < text.size() && is_digit(text[i + 1]);
      if (digit_before || digit_after) continue;
    }
    out += text[i];
  }
  return out;
}

std::string alnum_fold(std::string_view text) {
  std::string out;
  for (char c : text)
    if (is_letter_or_digit(c)) out += to_lower(c);
  return out;
}

// A word is stored only when it has characters, so repeated, leading or trailing separators add no
// empty words. Digits do not split: "get--v2Beta" gives get and v2beta.
std::vector<std::string> alnum_words(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (is_letter_or_digit(c)) {
      current += to_lower(c);
    } else if (!current.empty()) {
      words.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

}  // namespace tolvane::naming
