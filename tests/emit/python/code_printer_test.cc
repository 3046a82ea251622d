// The code printer: relative depth, raw-string bodies, substitution, and the faults it refuses to write around.
#include "emit/python/code_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::emit::python {
namespace {

TEST(CodePrinter, RawBodyKeepsItsOwnShapeAtThePrintersDepth) {
  CodePrinter printer(1);
  printer.emit(R"(
      def f(self) -> $type$:
          if x:

              return $value$
      )",
               {{"type", "int"}, {"value", "1"}});
  EXPECT_EQ(printer.text(), "    def f(self) -> int:\n        if x:\n\n            return 1\n");
}

TEST(CodePrinter, GuardsNestAndUnwind) {
  CodePrinter printer;
  printer.emit("try:");
  {
    auto body = printer.indent();
    printer.emit("if ok:");
    {
      auto deeper = printer.indent(2);
      printer.emit("pass");
      printer.indentation_line();
    }
    printer.emit("raise");
  }
  printer.blank_line();
  printer.emit("done");
  EXPECT_EQ(printer.text(), "try:\n    if ok:\n            pass\n            \n    raise\n\ndone\n");
  EXPECT_EQ(std::move(printer).block(), "try:\n    if ok:\n            pass\n            \n    raise\n\ndone");
}

TEST(CodePrinter, ValuesAreWrittenOnceAsGiven) {
  // A value is never read again for names, and its further lines continue at the depth of its line.
  CodePrinter printer(1);
  printer.emit("  x = $a$ + $$ + $b$", {{"a", "$b$"}, {"b", "f(\n    1,\n\n)"}});
  printer.line("  $a$");
  printer.line("");
  EXPECT_EQ(printer.text(), "    x = $b$ + $ + f(\n        1,\n\n    )\n      $a$\n\n");
}

TEST(CodePrinter, WholeLinesKeepTheirOwnLineFeeds) {
  // A rendered block: each line at the printer's depth, empty lines empty, `$` as it is, nothing added at the end.
  CodePrinter printer(1);
  printer.lines("a = $x$\n\n  b\n");
  printer.lines("");
  EXPECT_EQ(printer.text(), "    a = $x$\n\n      b\n");
}

TEST(CodePrinterDeathTest, WriterFaultsStopTheProcess) {
  EXPECT_DEATH(CodePrinter().emit("x = $typo$", {{"type", "int"}}), "every \\$name\\$ in printed code has a value");
  EXPECT_DEATH(CodePrinter().emit("cost = 5$"), "closed by another");
  EXPECT_DEATH(CodePrinter().emit(""), "at least one character");
  EXPECT_DEATH(CodePrinter().lines("x = 1"), "whole lines end with a line feed");
}

}  // namespace
}  // namespace tolvane::emit::python
