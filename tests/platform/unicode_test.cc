// Unicode properties and full case mappings come from ICU as expected.
#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace tolvane::platform {
namespace {

TEST(Unicode, Properties) {
  EXPECT_TRUE(is_white_space(U'\u3000'));
  EXPECT_FALSE(is_white_space(U'\u200B'));
  EXPECT_TRUE(is_alphabetic(U'\u00E9'));
  EXPECT_TRUE(is_numeric_nd_nl_no(U'\u00BD'));  // No
  EXPECT_TRUE(is_numeric_nd_nl_no(U'\u2167'));  // Nl
  EXPECT_TRUE(is_grapheme_extend(U'\u0301'));
  EXPECT_FALSE(is_printable(U'\u200B'));  // format
  EXPECT_FALSE(is_printable(U'\u00A0'));  // a space other than U+0020
  EXPECT_TRUE(is_printable(U' '));
  EXPECT_TRUE(is_printable(U'\u00E9'));
  EXPECT_EQ(general_category(U'A'), "Lu");
  EXPECT_EQ(general_category(U'\u0378'), "Cn");
}

TEST(Unicode, FullCaseMappings) {
  EXPECT_EQ(upper_full(U'\u00DF'), U"SS");
  EXPECT_EQ(lower_full(U'\u0130'), U"i\u0307");
  EXPECT_EQ(to_lower_full(U"HeLLo"), U"hello");
  EXPECT_EQ(upper_full(U'\uFB01'), U"FI");
}

}  // namespace
}  // namespace tolvane::platform
