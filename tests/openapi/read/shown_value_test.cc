// Rendering of offending values in reader messages.
#include "openapi/model/shown_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolvane::openapi {
namespace {

// The plain form covers magnitudes from 0.00001 to just below 1e16; 0.000001 and 1e16 already take
// an exponent. Plain text keeps ".0" on whole numbers, so 2.0 does not look like an integer, while
// 1e300 becomes "1e+300" without it.
TEST(ShownValue, FloatsUseShortestDigitsAndSwitchToExponentOutsidePlainRange) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2.0"},        {1500.0, "1500.0"},     {0.25, "0.25"},        {0.00001, "0.00001"},
      {0.000001, "1e-6"},  {1e16, "1e+16"},        {1.5e300, "1.5e+300"}, {1e300, "1e+300"},
      {2.5, "2.5"},        {0.0, "0.0"},           {-0.0, "-0.0"},        {-3.75, "-3.75"},
      {9999999999999998.0, "9999999999999998.0"},  {1.8446744073709552e19, "1.8446744073709552e+19"},
      {0.1, "0.1"},        {123456.789, "123456.789"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  // Comparing text tells -0.0 from 0.0 and lets NaN match; compared as doubles, the zeros would be
  // equal and NaN would equal nothing.
  for (const Case& c : cases) EXPECT_EQ(shown::float_text(c.value), c.text) << c.text;
}

TEST(ShownValue, StringsAreQuotedWithEscapes) {
  struct Case {
    // A string_view with an explicit length of 8 carries the row that ends in a zero byte; built
    // from the literal alone it would stop before that byte, and the \0 escape would go untested.
    std::string_view text;
    const char* shown;
  } cases[] = {
      {"yes", "string \"yes\""},
      {"a\"b\\c", "string \"a\\\"b\\\\c\""},
      {std::string_view("t\tr\rn\nz\0", 8), "string \"t\\tr\\rn\\nz\\0\""},
      {"\x1b", "string \"\\u{1b}\""},
      {"it's", "string \"it's\""},
      {"caf\xc3\xa9 \xe2\x80\xa8", "string \"caf\xc3\xa9 \\u{2028}\""},
      {"\xc2\xa0", "string \"\\u{a0}\""},
  };
  for (const Case& c : cases) EXPECT_EQ(shown::string(c.text), c.shown);
}

TEST(ShownValue, OtherKinds) {
  EXPECT_EQ(shown::boolean(true), "boolean `true`");
  EXPECT_EQ(shown::integer(std::uint64_t{5}), "integer `5`");
  EXPECT_EQ(shown::integer(std::int64_t{-5}), "integer `-5`");
  EXPECT_EQ(shown::floating(1.5), "floating point `1.5`");
}

}  // namespace
}  // namespace tolvane::openapi
