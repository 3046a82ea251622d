// Trimming of Unicode white space.
#include "platform/trim.h"

#include <gtest/gtest.h>

namespace tolvane::platform {
namespace {

TEST(Trim, UnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_white_space(" \t\u00a0a b\u3000\n"), "a b");
  EXPECT_EQ(trim_white_space("\u2028"), "");
  EXPECT_EQ(trim_white_space(""), "");
  EXPECT_EQ(trim_white_space("\u00e9"), "\u00e9");
  EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");  // invalid bytes are no white space
  EXPECT_EQ(trim_white_space("x\xC2"), "x\xC2");  // a cut sequence at the end stays
  EXPECT_EQ(trim_start_white_space(" \u00a0a "), "a ");
}

}  // namespace
}  // namespace tolvane::platform
