// Unicode properties and full case mappings come from ICU as expected.
#include "platform/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstdint>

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

// The naming rules split free text at exactly these characters.
TEST(Unicode, WhiteSpaceIsExactlyTheWhiteSpaceSet) {
  const auto listed = [](char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
  };
  for (char32_t c = 0; c <= 0x10FFFF; ++c) EXPECT_EQ(is_white_space(c), listed(c)) << std::hex << static_cast<std::uint32_t>(c);
}

// Alphabetic, or a number of category Nd, Nl or No.
TEST(Unicode, Alphanumeric) {
  for (char32_t c : {U'a', U'Z', U'7', U'\u00AA', U'\u00E9', U'\u01C5', U'\u0345', U'\u0661', U'\u00B2',
                     U'\u00BD', U'\u2167', U'\u3007', U'\u4E2D', U'\u212A', U'\U0001D7CE'})
    EXPECT_TRUE(is_alphanumeric(c)) << std::hex << static_cast<std::uint32_t>(c);
  for (char32_t c : {U'_', U' ', U'-', U'\u0301', U'\u00B7', U'\u20AC', U'\u200B', U'\U0001F600', U'\uFFFD'})
    EXPECT_FALSE(is_alphanumeric(c)) << std::hex << static_cast<std::uint32_t>(c);
}

TEST(Unicode, FullCaseMappings) {
  EXPECT_EQ(upper_full(U'\u00DF'), U"SS");
  EXPECT_EQ(lower_full(U'\u0130'), U"i\u0307");
  EXPECT_EQ(to_lower_full(U"HeLLo"), U"hello");
  EXPECT_EQ(upper_full(U'\uFB01'), U"FI");
  // Context-free and untailored: a lone capital sigma, the Kelvin sign, a titlecase digraph.
  EXPECT_EQ(lower_full(U'\u03A3'), U"\u03C3");
  EXPECT_EQ(lower_full(U'\u212A'), U"k");
  EXPECT_EQ(lower_full(U'\u01C5'), U"\u01C6");
  EXPECT_EQ(upper_full(U'\u01C5'), U"\u01C4");
  EXPECT_EQ(lower_full(U'I'), U"i");  // no Turkish dotless i
  EXPECT_EQ(upper_full(U'\u0149'), U"\u02BCN");
  EXPECT_EQ(to_lower_full(U"\u0130\u1E9E"), U"i\u0307\u00DF");
}

// ASCII is answered without ICU; every answer must still be ICU's.
TEST(Unicode, AsciiAnswersAreIcus) {
  for (char32_t c = 0; c < 0x80; ++c) {
    const auto cp = static_cast<UChar32>(c);
    const int8_t type = u_charType(cp);
    SCOPED_TRACE(static_cast<std::uint32_t>(c));
    EXPECT_EQ(is_white_space(c), static_cast<bool>(u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE)));
    EXPECT_EQ(is_alphabetic(c), static_cast<bool>(u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)));
    EXPECT_EQ(is_numeric_nd_nl_no(c),
              type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER);
    EXPECT_EQ(is_grapheme_extend(c), static_cast<bool>(u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND)));
    const UChar one[1] = {static_cast<UChar>(c)};
    UChar mapped[4];
    UErrorCode status = U_ZERO_ERROR;
    ASSERT_EQ(u_strToLower(mapped, 4, one, 1, "", &status), 1);
    EXPECT_EQ(lower_full(c), std::u32string(1, mapped[0]));
    ASSERT_EQ(u_strToUpper(mapped, 4, one, 1, "", &status), 1);
    EXPECT_EQ(upper_full(c), std::u32string(1, mapped[0]));
  }
}

}  // namespace
}  // namespace tolvane::platform
