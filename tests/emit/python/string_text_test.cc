// The two quoting rules side by side: both keep any text from ending the string or reading as an expression.
#include "emit/python/string_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::emit::python {
namespace {

TEST(StringText, EscapedAndVerbatimRules) {
  struct Case {
    std::string text;
    std::string escaped;   // string_literal
    std::string verbatim;  // verbatim_string_literal
  };
  const Case cases[] = {
      {"a\"b\\c\nd\re", R"("a\"b\\c\nd\re")", R"("a\"b\\c\nd\re")"},
      {"tab\there", R"("tab\there")", "\"tab\there\""},
      {std::string("nul\0", 4) + "\x01", R"("nul\0\x01")", R"("nul\x00\x01")"},
      {"zero\xE2\x80\x8Bwidth", R"("zero\u200bwidth")", R"("zero\u200bwidth")"},
      {"caf\xC3\xA9 {x}", "\"caf\xC3\xA9 {x}\"", "\"caf\xC3\xA9 {x}\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(string_literal(c.text), c.escaped) << c.text;
    EXPECT_EQ(verbatim_string_literal(c.text), c.verbatim) << c.text;
    EXPECT_EQ(verbatim_string_text(c.text), c.verbatim.substr(1, c.verbatim.size() - 2)) << c.text;
  }
}

TEST(StringText, FStringTextDoublesBracesAfterEscaping) {
  EXPECT_EQ(fstring_text("{a}\t\"}"), R"({{a}}\t\"}})");
  EXPECT_EQ(verbatim_fstring_text("{a}\t\"}"), "{{a}}\t\\\"}}");
}

// A literal already written changes its quotes, not its value: a backslash escape stays as it is.
TEST(StringText, RequotedLiteralsKeepTheirEscapes) {
  EXPECT_EQ(markdown_snippet_literal(R"("it's \\'")"), R"("it\'s \\\'")");
}

}  // namespace
}  // namespace tolvane::emit::python
