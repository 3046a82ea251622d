// Number words of whole-number texts and of integers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "naming/number_words.h"

namespace tolvane::naming {
namespace {

// Checks the English words for numbers from 0 to 9999 in a snake form made from text and a Pascal
// form made from an integer. The text form accepts only plain digits without a sign or leading
// zero and otherwise yields no value. The last test ties the two together by rebuilding one form
// from the other.
TEST(NumberWords, NumberTextWords) {
  struct Case {
    std::string_view text;
    std::optional<std::string> words;
  };
  const Case cases[] = {
      {"0", "zero"},
      {"13", "thirteen"},
      {"40", "forty"},
      {"21", "twenty_one"},
      {"100", "one_hundred"},
      {"110", "one_hundred_ten"},
      {"999", "nine_hundred_ninety_nine"},
      {"1000", "one_thousand"},
      {"1001", "one_thousand_one"},
      {"1100", "one_thousand_one_hundred"},
      {"9999", "nine_thousand_nine_hundred_ninety_nine"},
      {"10000", std::nullopt},
      {"65535", std::nullopt},
      {"70000", std::nullopt},
      {"01", std::nullopt},
      {"00", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"99999999999999999999999", std::nullopt},  // no overflow on long digit runs
  };
  for (const Case& c : cases) EXPECT_EQ(number_text_words(c.text), c.words) << '"' << c.text << '"';
}

TEST(NumberWords, NumberWordsPascal) {
  struct Case {
    std::uint64_t n;
    std::string_view words;
  };
  // From 10000 up there are no words, and this form answers "N" where the text form gives nullopt.
  const Case cases[] = {
      {0, "Zero"},
      {20, "Twenty"},
      {42, "FortyTwo"},
      {100, "OneHundred"},
      {105, "OneHundredFive"},
      {2024, "TwoThousandTwentyFour"},
      {9999, "NineThousandNineHundredNinetyNine"},
      {10000, "N"},
      {UINT64_MAX, "N"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_words_pascal(c.n), c.words) << c.n;
}

TEST(NumberWords, SnakeAndPascalFormsAgree) {
  // The two forms share one vocabulary: joining the snake words capitalised gives the Pascal form.
  for (unsigned n = 0; n < 10000; n += 7) {
    // The dereference holds because n stays below 10000 and to_string writes no sign or leading
    // zeros.
    std::string snake = *number_text_words(std::to_string(n));
    std::string pascal;
    bool start = true;
    for (char c : snake) {
      if (c == '_') {
        start = true;
        continue;
      }
      // The subtraction relies on each word starting with a lower-case ASCII letter. For 42,
      // "forty_two" gives "F", then "orty"; the underscore sets start again, so "t" becomes "T"
      // and the result is "FortyTwo".
      pascal += start ? static_cast<char>(c - 'a' + 'A') : c;
      start = false;
    }
    EXPECT_EQ(number_words_pascal(n), pascal) << n;
  }
}

}  // namespace
}  // namespace tolvane::naming
