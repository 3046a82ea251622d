// Document text in Markdown leaves no code fence open: texts in, texts out.
#include "markdown/code_fences.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::markdown {
namespace {

TEST(WithFencesClosed, OnlyFenceLinesThatStayUnmatchedAreEscaped) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\n```json\n{}\n```\nb", "a\n```json\n{}\n```\nb"},                 // balanced: kept
      {"a\n~~~\nx\n~~~~\n", "a\n~~~\nx\n~~~~\n"},                           // a longer run closes
      {"a\n```json\n{}", "a\n\\```json\n{}"},                               // opened, never closed
      {"a\n   ````\nx\n```\n", "a\n   \\````\nx\n\\```\n"},  // a shorter run does not close, then
                                                                  // stands alone and opens
      {"```\nx\n``` info\n", "\\```\nx\n\\``` info\n"},  // text after the run: it opens, not closes
      {"    ```\nindented four: no fence", "    ```\nindented four: no fence"},
      {"``` a`b\nan info string with a backtick: no fence", "``` a`b\nan info string with a backtick: no fence"},
      {"``\ntwo: no fence", "``\ntwo: no fence"},
      {"x\r\n```\r\ny\r\n```\r\n", "x\r\n```\r\ny\r\n```\r\n"},             // CRLF line ends close too
      {" — one line ```", " — one line ```"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_fences_closed(c.text), c.expected) << c.text;
}

TEST(WithFencesClosed, EscapingOneFenceCanLeaveTheNextOneUnmatched) {
  EXPECT_EQ(with_fences_closed("~~~~\n```\nnot closed"), "\\~~~~\n\\```\nnot closed");
  EXPECT_EQ(with_fences_closed("```\n```\n```"), "```\n```\n\\```");
}

}  // namespace
}  // namespace tolvane::markdown
