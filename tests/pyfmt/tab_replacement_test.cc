#include "pyfmt/tab_replacement.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::pyfmt {
namespace {

std::string replaced(std::string text, LiteralTabs literal_tabs = LiteralTabs::kEscaped) {
  replace_tabs(text, literal_tabs);
  return text;
}

TEST(ReplaceTabs, OneLineLiteralsKeepTheirValue) {
  struct Case {
    std::string in;
    std::string escaped;
  };
  const Case cases[] = {
      {"    TAB_X = \"tab\tx\"\n", "    TAB_X = \"tab\\tx\"\n"},
      {"k = 'a\tb'\n", "k = 'a\\tb'\n"},
      {"k = f\"{x}\t\"\n", "k = f\"{x}\\t\"\n"},
      // A raw literal keeps the byte: `\t` would be two characters there.
      {"p = r\"a\tb\"\n", "p = r\"a\tb\"\n"},
      // An escaped quote or backslash does not end the literal.
      {"s = \"a\\\"\tb\\\\\" + \"\t\"\n", "s = \"a\\\"\\tb\\\\\" + \"\\t\"\n"},
      // A backslash before a tab stands for itself.
      {"s = \"a\\\tb\"\n", "s = \"a\\\\tb\"\n"},
      // Code, comments and docstrings take four spaces.
      {"\tx = 1  # a\tb 'c\td'\n", "    x = 1  # a    b 'c    d'\n"},
      {"\"\"\"doc\tstring \"quoted\" \"\"\"\nk = \"\t\"\n", "\"\"\"doc    string \"quoted\" \"\"\"\nk = \"\\t\"\n"},
      {"'''a\t'''\n", "'''a    '''\n"},
      {"no tabs\n", "no tabs\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaced(c.in), c.escaped) << c.in;
    std::string spaces = c.in;
    for (std::size_t at = spaces.find('\t'); at != std::string::npos; at = spaces.find('\t', at)) {
      spaces.replace(at, 1, "    ");
    }
    EXPECT_EQ(replaced(c.in, LiteralTabs::kSpaces), spaces) << c.in;
  }
}

}  // namespace
}  // namespace tolvane::pyfmt
