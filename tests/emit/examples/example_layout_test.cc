// Example values on one line and laid out over lines within 80 columns.
#include "emit/examples/example_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::emit::examples {
namespace {

ExampleValue text(std::string t) { return ExampleValue::of_text(std::move(t)); }
ExampleValue quote_(const std::string& t) { return text("\"" + t + "\""); }
ExampleValue pet(const std::string& name) { return ExampleValue::call("Pet", {{"name", quote_(name)}}); }
ExampleValue list(ExampleKind kind, std::vector<ExampleValue> items) {
  return ExampleValue::list(kind, std::move(items));
}
ExampleValue dict(ExampleKind kind, std::vector<ExampleEntry> entries) {
  return ExampleValue::dict(kind, std::move(entries));
}

struct LayoutCase {
  const char* name;
  ExampleValue value;
  std::size_t indent;
  std::size_t column;
  std::string expected;
};

TEST(ExampleLayout, Cases) {
  const std::string long_text(70, 'x');
  const std::vector<ExampleValue> three_lists = {list(ExampleKind::PlainList, {text("1")}),
                                                 list(ExampleKind::PlainList, {text("2")}),
                                                 list(ExampleKind::PlainList, {text("3")})};
  const std::vector<ExampleEntry> two_entries = {{"first", quote_(std::string(30, 'a'))},
                                                 {"second", quote_(std::string(30, 'b'))}};
  const std::vector<LayoutCase> cases = {
      {"a call always breaks", pet("Rex"), 0, 0, "Pet(\n    name=\"Rex\",\n)"},
      {"a call without arguments", ExampleValue::call("Empty", {}), 0, 0, "Empty()"},
      {"a short list fits", list(ExampleKind::PlainList, {quote_("aaa"), quote_("bbb")}), 0, 20, "[\"aaa\", \"bbb\"]"},
      {"a list that does not fit", list(ExampleKind::PlainList, {quote_("aaa"), quote_("bbb")}), 0, 75,
       "[\n    \"aaa\",\n    \"bbb\",\n]"},
      {"one long element takes no comma", list(ExampleKind::PlainList, {quote_(long_text)}), 0, 20,
       "[\n    \"" + long_text + "\"\n]"},
      {"a declared list of three lists splits", list(ExampleKind::DeclaredList, three_lists), 0, 0,
       "[\n    [1],\n    [2],\n    [3],\n]"},
      {"a plain list of three lists stays", list(ExampleKind::PlainList, three_lists), 0, 0, "[[1], [2], [3]]"},
      {"a block list has no last comma", list(ExampleKind::BlockList, {quote_("a"), quote_("b")}), 0, 0,
       "[\n    \"a\",\n    \"b\"\n]"},
      {"a block list of three lists puts each on one line", list(ExampleKind::BlockList, three_lists), 0, 0,
       "[\n    [1],\n    [2],\n    [3]\n]"},
      {"empty block list", list(ExampleKind::BlockList, {}), 0, 0, "[]"},
      {"empty block dict", dict(ExampleKind::BlockDict, {}), 0, 0, "{}"},
      {"empty plain list at column 79", list(ExampleKind::PlainList, {}), 0, 79, "[\n\n]"},
      {"empty plain dict at column 79", dict(ExampleKind::PlainDict, {}), 0, 79, "{\n\n}"},
      {"a dict holding a call", dict(ExampleKind::PlainDict, {{"pet", pet("Rex")}}), 0, 0,
       "{\n    \"pet\": Pet(\n        name=\"Rex\",\n    )\n}"},
      {"a long plain dict: comma after every entry", dict(ExampleKind::PlainDict, two_entries), 0, 10,
       "{\n    \"first\": \"" + std::string(30, 'a') + "\",\n    \"second\": \"" + std::string(30, 'b') + "\",\n}"},
      {"a long tight dict: no last comma", dict(ExampleKind::TightDict, two_entries), 0, 10,
       "{\n    \"first\": \"" + std::string(30, 'a') + "\",\n    \"second\": \"" + std::string(30, 'b') + "\"\n}"},
      // Further lines are relative to the line the value starts on, whatever its indentation.
      {"a wrapper", ExampleValue::wrapped("ShapeCount", text("1")), 4, 0, "ShapeCount(\n    value=1\n)"},
      {"nested objects", ExampleValue::call("Owner", {{"pets", list(ExampleKind::PlainList, {pet("a"), pet("b")})},
                                                     {"meta", dict(ExampleKind::PlainDict, {{"k", quote_("v")}})}}),
       0, 0,
       "Owner(\n    pets=[\n        Pet(\n            name=\"a\",\n        ),\n        Pet(\n            name=\"b\",\n"
       "        ),\n    ],\n    meta={\"k\": \"v\"},\n)"},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(render_example(c.value, c.indent, c.column), c.expected) << c.name;
  }
}

TEST(ExampleLayout, InlineAndWidthCountsCodePoints) {
  const ExampleValue value = ExampleValue::call("Owner", {{"pet", pet("Rex")}, {std::nullopt, text("1")}});
  EXPECT_EQ(render_example_inline(value), "Owner(pet=Pet(name=\"Rex\"), 1)");
  // 76 two-byte characters between quotes fill 78 columns: the list of one fits at column 0 only when counted
  // by code point.
  std::string wide;
  for (int i = 0; i < 76; ++i) wide += "é";
  const ExampleValue one = list(ExampleKind::PlainList, {quote_(wide)});
  EXPECT_EQ(render_example(one, 0, 0), "[\"" + wide + "\"]");
  EXPECT_TRUE(forces_line_breaks(dict(ExampleKind::PlainDict, {{"p", pet("x")}})));
  EXPECT_FALSE(forces_line_breaks(list(ExampleKind::PlainList, {text("1")})));
}

}  // namespace
}  // namespace tolvane::emit::examples
