// The line helpers that departure rules share.
#include "departures/line_helpers.h"

#include <gtest/gtest.h>

namespace tolvane::departures {
namespace {

using Lines = std::vector<std::string>;

// A LineWindow holds two half-open ranges, begin and end in the first list, then begin and end in
// the second; equal lists give nullopt, not an empty window.
TEST(DifferingWindow, Table) {
  EXPECT_EQ(differing_window({"a", "b", "c"}, {"a", "x", "c"}), (LineWindow{1, 2, 1, 2}));
  EXPECT_EQ(differing_window({"a", "b"}, {"a", "b", "c"}), (LineWindow{2, 2, 2, 3}));
  // The shared prefix claims the only "a" of the second list, so the extra line is the one at
  // index 1; matching from the end first would give {0, 1, 0, 0}.
  EXPECT_EQ(differing_window({"a", "a"}, {"a"}), (LineWindow{1, 2, 1, 1}));
  EXPECT_EQ(differing_window({}, {"x"}), (LineWindow{0, 0, 0, 1}));
  EXPECT_EQ(differing_window({"a", "b"}, {"a", "b"}), std::nullopt);
  EXPECT_EQ(differing_window({}, {}), std::nullopt);
}

TEST(CompactLines, KeepsQuotedTextWhole) {
  EXPECT_EQ(compact_lines(Lines{"x = {", "    'a b': 1,", "}"}), "x={'a b':1,}");
  // An escaped quote does not close the string, so the space before `a` stays and the one after
  // the comma goes.
  EXPECT_EQ(compact_lines(Lines{"f('it\\'s a', b)"}), "f('it\\'s a',b)");
  EXPECT_EQ(compact_lines(Lines{"a\u00a0=\u3000'\u00a0x'"}), "a='\u00a0x'");
}

TEST(IsIdentifier, Table) {
  EXPECT_TRUE(is_identifier("_x1"));
  EXPECT_TRUE(is_identifier("\u00e9t\u00e9"));
  EXPECT_FALSE(is_identifier("1x"));
  EXPECT_FALSE(is_identifier("x-y"));
  EXPECT_FALSE(is_identifier(""));
}

TEST(DefMethodName, Table) {
  EXPECT_EQ(def_method_name("    def get(self):"), "get");
  EXPECT_EQ(def_method_name("    async def list_items("), "list_items");
  EXPECT_EQ(def_method_name("    def __init__(self"), "__init__");
  // Only a def indented by four spaces counts.
  EXPECT_EQ(def_method_name("        def inner("), std::nullopt);
  EXPECT_EQ(def_method_name("    def get"), std::nullopt);
  EXPECT_EQ(def_method_name("    def get[T]("), std::nullopt);
}

}  // namespace
}  // namespace tolvane::departures
