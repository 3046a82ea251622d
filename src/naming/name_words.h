// Word lists and foldings of operation ids and tags, shared by the group and method-name rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::naming {

// Lower-case words of a name: a plain camel-case name ("userProfile") is split before its
// capitals; any other name at every character that is not an ASCII letter or digit.
std::vector<std::string> split_name_words(std::string_view text);

// Removes every "_" that has an ASCII digit directly before or after it in the given text.
std::string drop_underscores_beside_digits(std::string_view text);
inline std::string drop_underscore_beside_digit(std::string_view text) {
  return drop_underscores_beside_digits(text);
}

// The ASCII letters and digits of the text, lower-cased; everything else dropped.
std::string alnum_fold(std::string_view text);

// Pieces between characters that are not ASCII letters or digits, lower-cased, none empty.
std::vector<std::string> alnum_words(std::string_view text);

}  // namespace tolvane::naming
