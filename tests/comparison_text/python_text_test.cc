// Comment stripping and trailing-blank removal of Python text, line for line.
#include "comparison_text/python_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::comparison_text {
namespace {

// Drives the Python text normaliser from one table, each row giving a name, the raw text and the
// text expected back. Comments and trailing blanks must go, while string contents and the number
// of line feeds must stay, so that lines of the two texts still correspond.
struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(NormalizePythonText, Table) {
  // In `blank lines`, the first line is trimmed to nothing but keeps its line feed, and the last,
  // which has none, gains none. The unterminated string stays open across the line feed, so the
  // `#` on its next line is text and not a comment.
  const Case cases[] = {
      {"comment after code", "a = 'x'  # c\n", "a = 'x'\n"},
      {"hash inside string", "s = '#not a comment'   \n", "s = '#not a comment'\n"},
      {"comment-only line becomes empty", "    # only a comment\nx = 1\n", "\nx = 1\n"},
      {"docstring keeps inner trailing blanks", "\"\"\"doc   \ntext  \n\"\"\"   \n", "\"\"\"doc   \ntext  \n\"\"\"\n"},
      {"triple single quoted then comment", "x = '''a'''  # c", "x = '''a'''"},
      {"escaped quote in string", "x = 'a\\'b'  # c\n", "x = 'a\\'b'\n"},
      {"unterminated string keeps line and continues", "x = 'abc  \n# still string  \n", "x = 'abc  \n# still string  \n"},
      {"carriage return stops trimming", "x = 1  \r\n", "x = 1  \r\n"},
      {"hash at the very end", "x = 1 #", "x = 1"},
      {"empty text", "", ""},
      {"lone line feed", "\n", "\n"},
      {"blank lines", "  \n  ", "\n"},
      {"two quotes at the end open no triple string", "x = \"\"", "x = \"\""},
      {"two quotes then comment", "x = ''  # c\n", "x = ''\n"},
      {"raw string backslash escapes the quote", "r'a\\'  # kept'  \n", "r'a\\'  # kept'\n"},
      {"tabs trimmed", "x = 1\t \t\n", "x = 1\n"},
      {"hash in double-quoted triple string", "\"\"\"a # b\"\"\"  # c", "\"\"\"a # b\"\"\""},
      {"escape flag cleared at line end", "x = 'a\\\nb'  # c\n", "x = 'a\\\nb'\n"},
      {"non-ascii characters pass", "s = 'é'  # ü\n", "s = 'é'\n"},
  };
  for (const Case& c : cases) {
    // The row's name is printed on failure, and the loop goes on, so one run shows every failing
    // row.
    EXPECT_EQ(normalize_python_text(c.input), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tolvane::comparison_text
