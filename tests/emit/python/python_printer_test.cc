// The printer for Python text: blocks, indentation, substitution and its broken invariants.
#include "emit/python/python_printer.h"

#include <gtest/gtest.h>

namespace tolvane::emit::python {
namespace {

// Prints Python text through `PythonPrinter` and compares the whole result, so indentation, blank
// lines and substituted values are checked character by character. The death tests cover a `$`
// name with no value or no closing sign.
TEST(PythonPrinter, BlocksIndentationAndSubstitution) {
  PythonPrinter p;
  p.print(R"(
      class $name$:

          def get(self) -> $type$:
    )",
          {{"name", "Pet"}, {"type", "str"}});
  {
    // The deeper indentation lasts as long as this object, so `y = 1` after the scope starts at
    // column 0.
    auto indent = p.indent(8);
    p.print("return $value$  # costs $$5\n", {{"value", "\"a\\nb\""}});
    p.print("x = (");
    // This continues the open line, so it gets no indentation, and the line feed inside the value
    // adds none: `x = (1,` is followed by `2)` at column 0.
    p.print("$rest$)\n", {{"rest", "1,\n2"}});
  }
  p.print("\n");
  p.print("y = 1\n");
  EXPECT_EQ(p.text(),
            "class Pet:\n\n    def get(self) -> str:\n        return \"a\\nb\"  # costs $5\n        x = (1,\n2)\n\n"
            "y = 1\n");
}

TEST(PythonPrinter, BlankLinesOfABlockStayEmpty) {
  PythonPrinter p;
  auto indent = p.indent();
  p.print(R"(
    a
      
    b
)");
  EXPECT_EQ(p.take(), "    a\n\n    b\n");
}

TEST(PythonPrinterDeathTest, UnknownOrUnclosedVariable) {
  PythonPrinter p;
  EXPECT_DEATH(p.print("$missing$\n", {{"other", "x"}}), "every printed `\\$name\\$` has a value");
  EXPECT_DEATH(p.print("cost $5\n"), "a printed `\\$` has its closing `\\$`");
}

}  // namespace
}  // namespace tolvane::emit::python
