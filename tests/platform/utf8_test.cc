// UTF-8 validation and lossy decoding follow the maximal-subpart rule.
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace tolvane::platform {
namespace {

TEST(Utf8, LossyReplacesMaximalSubparts) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF\xFE" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},          // two stray bytes, two replacements
      {"\xE2\x82", "\xEF\xBF\xBD"},                                  // truncated 3-byte sequence is one subpart
      {"\xE0\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // overlong: each byte replaced
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xF0\x9F\x98x", "\xEF\xBF\xBDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

TEST(Utf8, ValidateReportsPositionAndLength) {
  EXPECT_FALSE(validate_utf8("ok \xC3\xA9").has_value());
  auto e = validate_utf8("ab\xFFz");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->valid_up_to, 2u);
  EXPECT_EQ(e->error_len, 1u);
  e = validate_utf8("ab\xE2\x82");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->valid_up_to, 2u);
  EXPECT_FALSE(e->error_len.has_value());
  e = validate_utf8("\xE2\x82z");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->error_len, 2u);
}

TEST(Utf8, RoundTripsCodePoints) {
  const std::u32string cps = {U'a', 0xE9, 0x20AC, 0x1F600};
  EXPECT_EQ(decode_utf8(encode_utf8(cps)), cps);
}

}  // namespace
}  // namespace tolvane::platform
