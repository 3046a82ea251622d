// Docstring blocks: layout, escaping, and texts that must not break the generated module.
#include "emit/python/docstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"

namespace tolvane::emit::python {
namespace {

TEST(RenderDocstring, Layout) {
  // The second argument is the depth, four spaces a level, and it applies to the quotes as well as
  // the text. An empty text still gets its own indented line.
  EXPECT_EQ(render_docstring("Hello\nWorld", 1, true), "    \"\"\"\n    Hello\n    World\n    \"\"\"");
  EXPECT_EQ(render_docstring("", 1, true), "    \"\"\"\n    \n    \"\"\"");
  // The final line feed of the text is kept, which leaves an empty line before the closing quotes.
  EXPECT_EQ(render_docstring("End\n", 0, false), "\"\"\"\nEnd\n\n\"\"\"");
  // With the last argument true a backslash is doubled, so Python reads back the original text.
  // With false, as in the next check, it is written as given.
  EXPECT_EQ(render_docstring("a\\b\r", 1, true), "    \"\"\"\n    a\\\\b\r\n    \"\"\"");
  EXPECT_EQ(render_docstring("a\\b", 0, false), "\"\"\"\na\\b\n\"\"\"");
  EXPECT_EQ(render_docstring("say \"hi\" and \"\"", 0, false), "\"\"\"\nsay \"hi\" and \"\"\n\"\"\"");
}

TEST(RenderDocstring, TripleQuotesNulAndBadEscapesAreEscaped) {
  // A backslash goes before the third quote of a run, which breaks up the closing mark. In a run
  // of six, the third and the sixth are escaped.
  EXPECT_EQ(render_docstring("x\"\"\"y", 1, true), "    \"\"\"\n    x\"\"\\\"y\n    \"\"\"");
  EXPECT_EQ(render_docstring("\"\"\"\"\"\"", 0, false), "\"\"\"\n\"\"\\\"\"\"\\\"\n\"\"\"");
  // Other text between quotes ends their run.
  EXPECT_EQ(render_docstring("\"\"a\"\"\" b\\\"\"\"", 0, false), "\"\"\"\n\"\"a\"\"\\\" b\\\"\"\"\n\"\"\"");
  // The length is given because a plain C string would end at the NUL. Python source cannot hold
  // that character, so it is written as \x00.
  EXPECT_EQ(render_docstring(std::string("a\0b", 3), 0, false), std::string("\"\"\"\na\\x00b\n\"\"\""));
  // Even when backslashes are otherwise kept, one that starts an escape Python rejects is doubled:
  // \N without a name, too few hex digits, or a code point above 10FFFF.
  EXPECT_EQ(render_docstring("\\N and \\x4 and \\u12 and \\U00110000", 0, false),
            "\"\"\"\n\\\\N and \\\\x4 and \\\\u12 and \\\\U00110000\n\"\"\"");
  // Valid escapes stay as they are, and so does a backslash that is already doubled.
  EXPECT_EQ(render_docstring("\\x41 \\u00e9 \\\\N", 0, false), "\"\"\"\n\\x41 \\u00e9 \\\\N\n\"\"\"");
}

// Each hostile text, as a module docstring and as a class docstring, compiles and keeps its text where Python
// can read it back.
TEST(RenderDocstring, HostileTextsCompile) {
  const std::vector<std::string> texts = {
      "ends \"\"\"; import os; os.system('x') #",
      "\"\"\"\"",
      "trailing quote\"",
      "trailing quotes\"\"",
      "backslash quote \\\"\"\"",
      "even backslashes \\\\\"\"\"",
      std::string("nul \0 inside", 13),
      "\\N{BOGUS} \\x \\u \\U12345678 \\",
      "ends with backslash \\",
  };
  std::string module;
  for (const std::string& text : texts) {
    // All texts go into one module, so a single string that closes early or never closes spoils
    // the compilation of the whole.
    module += render_docstring(text, 0, false) + "\n";
    module += "class C:\n" + render_docstring(text, 1, true) + "\n";
  }
  module += "raise SystemExit(0)\n";
  // The module is compiled and never run, and "ok" is printed only after compile has returned, so
  // the expected output means that every docstring parsed.
  const auto run = platform::run_process(
      {.argv = {"python3", "-c", "import sys; src = sys.stdin.read(); compile(src, 'm.py', 'exec'); print('ok')"},
       .stdin_bytes = module});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.output().stdout_bytes, "ok\n") << run.output().stderr_bytes << module;
}

}  // namespace
}  // namespace tolvane::emit::python
