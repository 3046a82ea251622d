// The wording of unexpected values in type errors.
#include "openapi/json_text/unexpected.h"

#include <gtest/gtest.h>

namespace tolvane::openapi::json_text {
namespace {

TEST(Unexpected, QuotesTextLikeADebugString) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"x", "\"x\""},
      {"say \"hi\" \\ 'there'", "\"say \\\"hi\\\" \\\\ 'there'\""},
      {std::string("\n\r\t\0", 4), "\"\\n\\r\\t\\0\""},
      {"\x01\x1F\x7F", "\"\\u{1}\\u{1f}\\u{7f}\""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},  // printable characters stay
      {"a\xC2\xA0" "b", "\"a\\u{a0}b\""},                                   // no-break space is not printable
      {"e\xCC\x81", "\"e\\u{301}\""},                                        // a combining mark
      {"\xE2\x80\xA8", "\"\\u{2028}\""},                                     // line separator
      {"\xEF\xBB\xBF", "\"\\u{feff}\""},                                     // a format character
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},                                // not UTF-8: replaced
  };
  for (const Case& c : cases) EXPECT_EQ(quote_text(c.text), c.quoted) << c.text;
  EXPECT_EQ(describe_string("x"), "string \"x\"");
  EXPECT_EQ(describe_boolean(false), "boolean `false`");
}

}  // namespace
}  // namespace tolvane::openapi::json_text
