// Example values on one line and laid out over lines within 80 columns, as docstrings and as the documents show them.
#include "emit/examples/example_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::emit::examples {
namespace {

// Checks how a tree of example values becomes Python text, on one line or broken over several. The
// builders make the trees, and two table tests pass them to render_example and compare the exact
// text, so every comma and indent counts. Without a style the text comes out as in a docstring;
// with a DocumentStyle the same tree follows the documents' rules. The last test covers the
// one-line renderer, how width is counted and which values force breaks.
ExampleValue text(std::string t) { return ExampleValue::of_text(std::move(t)); }
// The text goes between the quotes as it is, with no escaping, so it must hold no double quote or
// backslash of its own.
ExampleValue quote_(const std::string& t) { return text("\"" + t + "\""); }
// A whole float as the builders write it.
ExampleValue whole(std::string t) { return ExampleValue::of_text(std::move(t), true); }
// A list literal's text as the builders write it, cut where its items part.
ExampleValue list_text(const std::vector<std::string>& pieces) {
  std::string joined;
  // The brackets belong to the outer pieces: the pieces ["a" and "b"] join to ["a", "b"].
  for (const std::string& piece : pieces) joined += (joined.empty() ? "" : ", ") + piece;
  ExampleValue value = text(joined);
  // A list of one piece has nowhere to be cut, so pieces is left unset. The cases with
  // ["example_file"] and [] rely on this to stay on one line.
  if (pieces.size() > 1) value.pieces = pieces;
  // Marks the text as a list literal, which the plain text "[a, b]" in a later case is not,
  // although it holds brackets and a comma.
  value.literal = TextLiteral::List;
  return value;
}
// Being a call, this value breaks over lines even when short, and so does a list or dict around it
// unless one_line wraps it.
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
  // Columns already taken on the first line, which decide whether the value fits. ["aaa", "bbb"]
  // is 14 wide: from column 20 it ends at 34 and stays whole, from 75 it would end at 89 and
  // breaks.
  std::size_t column;
  std::string expected;
};

TEST(ExampleLayout, Cases) {
  // With quotes and brackets this is 74 wide, too much from column 20, yet the quoted text alone
  // fits at indent 4, ending at column 76.
  const std::string long_text(70, 'x');
  // Written on one line these take just 15 columns, so width is no reason to break. The same items
  // go into three kinds of list, which leaves the kind as the only cause of the different layouts.
  const std::vector<ExampleValue> three_lists = {list(ExampleKind::PlainList, {text("1")}),
                                                 list(ExampleKind::PlainList, {text("2")}),
                                                 list(ExampleKind::PlainList, {text("3")})};
  // On one line the dict would be 87 wide, over the limit from any column. The plain and tight
  // kinds then differ only in the comma after the last entry.
  const std::vector<ExampleEntry> two_entries = {{"first", quote_(std::string(30, 'a'))},
                                                 {"second", quote_(std::string(30, 'b'))}};
  // The empty plain list shows the limit at work: two brackets from column 79 would end at 81, so
  // the list breaks with nothing inside and leaves a blank line. The dict does the same.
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
      {"a one-line value never breaks, however long",
       dict(ExampleKind::BlockDict,
            {{"k", ExampleValue::one_line(list(ExampleKind::PlainList, {quote_(long_text), pet("a")}))}}),
       0, 0, "{\n    \"k\": [\"" + long_text + "\", Pet(name=\"a\")]\n}"},
      // Further lines are relative to the line the value starts on, whatever its indentation.
      {"a wrapper", ExampleValue::wrapped("ShapeCount", text("1")), 4, 0, "ShapeCount(\n    value=1\n)"},
      {"nested objects", ExampleValue::call("Owner", {{"pets", list(ExampleKind::PlainList, {pet("a"), pet("b")})},
                                                     {"meta", dict(ExampleKind::PlainDict, {{"k", quote_("v")}})}}),
       0, 0,
       "Owner(\n    pets=[\n        Pet(\n            name=\"a\",\n        ),\n        Pet(\n            name=\"b\",\n"
       "        ),\n    ],\n    meta={\"k\": \"v\"},\n)"},
  };
  for (const LayoutCase& c : cases) {
    // EXPECT lets the remaining cases run after a mismatch, and the name tells which one failed.
    EXPECT_EQ(render_example(c.value, c.indent, c.column), c.expected) << c.name;
  }
}

// The documents spread one-line list arguments and (in the README) one-entry dicts, keep dates on one line, drop the
// ".0" of a whole float that ends a line and the comma after a list's last item.
TEST(ExampleLayout, DocumentStyle) {
  // An argument named in one_line_dicts is exempt from spread_dicts, so request keeps its
  // one-entry dict on one line while meta is spread over three.
  const DocumentStyle readme{.spread_dicts = true, .one_line_dicts = {"request"}};
  // The defaults leave dicts alone but still spread list arguments, so a style with nothing set
  // differs from passing no style.
  const DocumentStyle reference;
  // The missing name makes the argument positional. As a call this would normally break, so it
  // shows the exception for dates.
  const ExampleValue date = ExampleValue::call("datetime.datetime.fromisoformat", {{std::nullopt, quote_("2024")}});
  const ExampleValue pair = list(ExampleKind::PlainList, {quote_("a"), quote_("b")});
  const ExampleValue entry = dict(ExampleKind::TightDict, {{"k", quote_("v")}});
  struct Case {
    const char* name;
    std::vector<ExampleArg> args;
    // Null selects the docstring layout.
    const DocumentStyle* style;
    std::string expected;  // the lines between "f(" and ")"
  };
  // Three results are easy to misread. In grid, a comma between nested items breaks the line too,
  // at the same indent of 8, while the one inside "x, y" does not. In labels, 2.0 becomes 2
  // because a comma ends its line, but 3.0 is the last entry of a block dict, has no comma and
  // keeps its .0. In ids, the last item 4.0 loses both the .0 and the comma.
  const std::vector<Case> cases = {
      {"a list of two over four lines", {{"tags", pair}}, &readme,
       "    tags=[\n        \"a\",\n        \"b\"\n    ],\n"},
      {"a docstring keeps it", {{"tags", pair}}, nullptr, "    tags=[\"a\", \"b\"],\n"},
      {"a file placeholder list stays", {{"file", list_text({"[\"example_file\"]"})}}, &readme,
       "    file=[\"example_file\"],\n"},
      {"so does an empty one", {{"file", list_text({"[]"})}}, &readme, "    file=[],\n"},
      {"a list literal goes where its items part",
       {{"tags", list_text({R"(["Hello, world")", R"('a, \'b')", R"("c"])"})}}, &reference,
       "    tags=[\n        \"Hello, world\",\n        'a, \\'b',\n        \"c\"\n    ],\n"},
      {"a text that writes no list stays", {{"tags", text(R"("[a, b]")")}}, &readme, "    tags=\"[a, b]\",\n"},
      {"items that hold \", \" themselves are spread there too, but not inside a string",
       {{"grid", list(ExampleKind::PlainList,
                      {list(ExampleKind::PlainList, {text("1"), text("2")}),
                       dict(ExampleKind::TightDict, {{"a", quote_("x, y")}, {"b", text("3")}})})}},
       &readme, "    grid=[\n        [1,\n        2],\n        {\"a\": \"x, y\",\n        \"b\": 3}\n    ],\n"},
      {"a one-entry dict over three lines in the README", {{"meta", entry}}, &readme,
       "    meta={\n        \"k\": \"v\"\n    },\n"},
      {"not in the reference", {{"meta", entry}}, &reference, "    meta={\"k\": \"v\"},\n"},
      {"not for a value typed Any", {{"request", entry}}, &readme, "    request={\"k\": \"v\"},\n"},
      {"not with two entries", {{"meta", dict(ExampleKind::TightDict, {{"k", quote_("v")}, {"l", quote_("w")}})}},
       &readme, "    meta={\"k\": \"v\", \"l\": \"w\"},\n"},
      {"a date on one line", {{"at", date}}, &readme, "    at=datetime.datetime.fromisoformat(\"2024\"),\n"},
      {"a whole float at a line end loses .0, also after a key with .0, in it",
       {{"weight", whole("1.0")},
        {"labels", dict(ExampleKind::BlockDict, {{"k.0, z", whole("2.0")}, {"n", whole("3.0")}})}},
       &readme, "    weight=1,\n    labels={\n        \"k.0, z\": 2,\n        \"n\": 3.0\n    },\n"},
      {"also one written on one line",
       {{"m", dict(ExampleKind::BlockDict, {{"a", ExampleValue::one_line(whole("2.0"))}, {"b", text("1")}})}},
       &reference, "    m={\n        \"a\": 2,\n        \"b\": 1\n    },\n"},
      {"the last item of a laid-out list takes no comma, a date and a float in it too",
       {{"ids", list(ExampleKind::PlainList, {date, whole("4.0")})}, {"at", list(ExampleKind::BlockList, {date})}},
       &readme,
       "    ids=[\n        datetime.datetime.fromisoformat(\"2024\"),\n        4\n    ],\n"
       "    at=[\n        datetime.datetime.fromisoformat(\"2024\")\n    ],\n"},
      {"a dict entry whose key holds =[ is no argument", {{"m", dict(ExampleKind::BlockDict, {{"a=[", pair}})}},
       &readme, "    m={\n        \"a=[\": [\"a\", \"b\"]\n    },\n"},
  };
  for (const Case& c : cases) {
    // The outer call f always breaks, which puts each value under test in argument position on a
    // line of its own at indent 4.
    EXPECT_EQ(render_example(ExampleValue::call("f", c.args), 0, 0, c.style), "f(\n" + c.expected + ")") << c.name;
  }
}

TEST(ExampleLayout, InlineAndWidthCountsCodePoints) {
  const ExampleValue value = ExampleValue::call("Owner", {{"pet", pet("Rex")}, {std::nullopt, text("1")}});
  // The one-line renderer overrides the rule that calls break, and writes no comma after the last
  // argument.
  EXPECT_EQ(render_example_inline(value), "Owner(pet=Pet(name=\"Rex\"), 1)");
  // 76 two-byte characters between quotes fill 78 columns: the list of one fits at column 0 only when counted
  // by code point.
  std::string wide;
  // The brackets bring the total to exactly 80, so this also pins that a line may fill the limit.
  // Counted in bytes it would be 156 and break.
  for (int i = 0; i < 76; ++i) wide += "é";
  const ExampleValue one = list(ExampleKind::PlainList, {quote_(wide)});
  EXPECT_EQ(render_example(one, 0, 0), "[\"" + wide + "\"]");
  // The call sits inside the dict, so the answer must come from looking into nested values, not
  // from the outer kind.
  EXPECT_TRUE(forces_line_breaks(dict(ExampleKind::PlainDict, {{"p", pet("x")}})));
  EXPECT_FALSE(forces_line_breaks(list(ExampleKind::PlainList, {text("1")})));
}

}  // namespace
}  // namespace tolvane::emit::examples
