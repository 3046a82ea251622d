// English number words for names that would otherwise be bare numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::naming {

// Snake-case words of a whole number written as one to four digits without a leading zero (or
// the single digit 0): "42" gives forty_two. Absent for any other text.
std::optional<std::string> number_text_words(std::string_view text);

// Snake-case words of 0 to 99 and of 0 to 999.
std::string number_words_below_hundred(unsigned n);
std::string number_words_below_thousand(unsigned n);

// PascalCase words of a number below 10000 ("FortyTwo"); "N" from 10000 on.
std::string number_words_pascal(std::uint64_t n);

}  // namespace tolvane::naming
