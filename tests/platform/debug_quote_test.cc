// The quoted form that messages use for text values.
#include "platform/debug_quote.h"

#include <gtest/gtest.h>

namespace tolvane::platform {
namespace {

TEST(DebugQuoted, EscapesAsMessagesShowThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\t\r\n\0", 4), "\"\\t\\r\\n\\0\""},
      {"\x1b", "\"\\u{1b}\""},
      {"e\xCC\x81", "\"e\\u{301}\""},            // a combining mark is escaped
      {"\xE2\x80\x8B", "\"\\u{200b}\""},          // a format character is escaped
      {"caf\xC3\xA9 \xE6\x97\xA5", "\"caf\xC3\xA9 \xE6\x97\xA5\""},  // printable letters stand as they are
      {"\xFF", "\"\xEF\xBF\xBD\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(debug_quoted(in), out) << in;
}

}  // namespace
}  // namespace tolvane::platform
