// Tests of the YAML composer: scalars, positions, anchors, repeated keys, limits, errors, empty streams.
#include "yaml/compose.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "yaml/merge.h"

namespace tolvane::yaml {
namespace {

// A compact picture of a tree: plain a, 'single', "double", |literal, >folded, <tag> before a tagged node,
// &anchor before an anchored one, [items], {key: value}.
std::string picture(Node node) {
  // The tag goes ahead of the anchor for any kind of node, so `!!map {a: 1}` gives
  // `<tag:yaml.org,2002:map>{a: 1}`. Values are not escaped: a line break in a literal scalar
  // appears as it is in the picture.
  std::string out;
  if (node.has_tag()) out += "<" + std::string(node.tag()) + ">";
  if (!node.anchor().empty()) out += "&" + std::string(node.anchor()) + " ";
  switch (node.kind()) {
    case NodeKind::Scalar:
      switch (node.style()) {
        case ScalarStyle::Plain: return out + std::string(node.text());
        case ScalarStyle::SingleQuoted: return out + "'" + std::string(node.text()) + "'";
        case ScalarStyle::DoubleQuoted: return out + "\"" + std::string(node.text()) + "\"";
        case ScalarStyle::Literal: return out + "|" + std::string(node.text());
        case ScalarStyle::Folded: return out + ">" + std::string(node.text());
      }
      // Reached only if the style is none of the listed values; the text is then left out of the
      // picture.
      return out;
    case NodeKind::Sequence: {
      out += "[";
      // Empty before the first item and a comma afterwards, so an empty sequence comes out as `[]`
      // with nothing inside.
      const char* separator = "";
      // An alias stands in the tree as the anchored node itself, so a shared node is drawn in
      // full, anchor included, at each place that uses it. The picture can therefore be much
      // larger than the text; keep texts with heavily repeated aliases away from this function.
      for (Node item : node.items()) {
        out += separator + picture(item);
        separator = ", ";
      }
      return out + "]";
    }
    case NodeKind::Mapping: {
      out += "{";
      const char* separator = "";
      for (Entry entry : node.entries()) {
        // A missing value is an empty plain scalar and adds no characters, so `{a, c: d}` is drawn
        // as `{a: , c: d}`.
        out += separator + picture(entry.key) + ": " + picture(entry.value);
        separator = ", ";
      }
      return out + "}";
    }
  }
  return out;
}

Document compose_ok(const std::string& text) {
  Result<Document> result = compose(text);
  // EXPECT and not ASSERT: the ASSERT macros return without a value and so cannot stand in a
  // function that returns a Document.
  EXPECT_TRUE(result.ok()) << describe(result.error());
  // After a failed expectation the caller still gets a usable document, whose root is the plain
  // scalar `failed`. Calling value() on the failed result is avoided, and the test goes on to
  // report its own mismatches.
  if (!result.ok()) return std::move(compose("failed")).value();
  return std::move(result).value();
}

std::string compose_error(const std::string& text, const ComposeOptions& options = {}) {
  Result<Document> result = compose(text, options);
  // A text that composes against expectation gives its tree after `composed: `, which matches no
  // expected error, so the failed comparison shows what was built.
  if (result.ok()) return "composed: " + picture(result->root());
  return describe(result.error());
}

TEST(YamlCompose, ScalarsKeepStyleTagTextAndPosition) {
  struct Case {
    const char* text;
    ScalarStyle style;
    const char* tag;
    const char* value;
    Mark mark;
  };
  const Case cases[] = {
      {"v: 200", ScalarStyle::Plain, "", "200", {1, 4}},
      {"v: '200'", ScalarStyle::SingleQuoted, "", "200", {1, 4}},
      {"v: \"a\\tb\"", ScalarStyle::DoubleQuoted, "", "a\tb", {1, 4}},
      {"v: |\n  one\n  two\n", ScalarStyle::Literal, "", "one\ntwo\n", {1, 4}},
      {"v: >-\n  one\n  two\n", ScalarStyle::Folded, "", "one two", {1, 4}},
      {"v:", ScalarStyle::Plain, "", "", {1, 3}},
      {"v: ~", ScalarStyle::Plain, "", "~", {1, 4}},
      {"v: !!str 12", ScalarStyle::Plain, "tag:yaml.org,2002:str", "12", {1, 4}},
      {"v: !!int '12'", ScalarStyle::SingleQuoted, "tag:yaml.org,2002:int", "12", {1, 4}},
      {"v: !!null x", ScalarStyle::Plain, "tag:yaml.org,2002:null", "x", {1, 4}},
      {"v: ! x", ScalarStyle::Plain, "!", "x", {1, 4}},
      {"v: !int 5", ScalarStyle::Plain, "!int", "5", {1, 4}},
      {"v: !<tag:example.com,2024:x> y", ScalarStyle::Plain, "tag:example.com,2024:x", "y", {1, 4}},
      {"%TAG !e! tag:example.com,2024:\n---\nv: !e!thing z", ScalarStyle::Plain, "tag:example.com,2024:thing",
       "z", {3, 4}},
      {"  \n\n    v:   multi\n      line\n", ScalarStyle::Plain, "", "multi line", {3, 10}},
      {"v: \"caf\\u00e9 \\x41\"", ScalarStyle::DoubleQuoted, "", "caf\xC3\xA9 A", {1, 4}},
      {"v: 'it''s'", ScalarStyle::SingleQuoted, "", "it's", {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Document document = compose_ok(c.text);
    Node root = document.root();
    // These checks end the test on failure because value(0) below relies on a mapping with an
    // entry.
    ASSERT_TRUE(root.is_mapping());
    ASSERT_EQ(root.size(), 1u);
    Node value = root.value(0);
    ASSERT_TRUE(value.is_scalar());
    EXPECT_EQ(value.style(), c.style);
    EXPECT_EQ(value.tag(), c.tag);
    // Made a std::string so that characters are compared; comparing the two char pointers would
    // compare addresses.
    EXPECT_EQ(value.has_tag(), std::string(c.tag) != "");
    EXPECT_EQ(value.text(), c.value);
    EXPECT_EQ(value.mark(), c.mark);
  }
}

TEST(YamlCompose, PositionsAreOneBasedAndCountCharacters) {
  Document document = compose_ok("openapi: 3.1.0\npaths:\n  /a:\n    get: {x: [1, \"\xC3\xA9\xC3\xA9\", z]}\n");
  Node root = document.root();
  EXPECT_EQ(root.mark(), (Mark{1, 1}));
  EXPECT_EQ(root.key(0).mark(), (Mark{1, 1}));
  EXPECT_EQ(root.value(0).mark(), (Mark{1, 10}));
  EXPECT_EQ(root.value(0).text(), "3.1.0");
  Node paths = root.value(1);
  EXPECT_EQ(paths.mark(), (Mark{3, 3}));
  Node get = paths.value(0).value(0);
  // A flow collection is marked at its opening bracket: four blanks and `get: ` take nine columns,
  // so the brace is at column 10.
  EXPECT_EQ(get.mark(), (Mark{4, 10}));
  Node list = get.value(0);
  EXPECT_EQ(list.mark(), (Mark{4, 14}));
  EXPECT_EQ(list.item(1).mark(), (Mark{4, 18}));
  EXPECT_EQ(list.item(2).mark(), (Mark{4, 24}));  // the two-byte letters count one column each
  EXPECT_EQ(picture(root), "{openapi: 3.1.0, paths: {/a: {get: {x: [1, \"\xC3\xA9\xC3\xA9\", z]}}}}");
}

TEST(YamlCompose, TreeShapesAndComplexKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"- a\n- [b, {c: d}]\n- {}\n- []\n", "[a, [b, {c: d}], {}, []]"},
      {"? [a, b]\n: c\n? {k: v}\n: d\n", "{[a, b]: c, {k: v}: d}"},
      {"{a, b: , c: d}", "{a: , b: , c: d}"},
      {"!!map {a: !!seq [x]}", "<tag:yaml.org,2002:map>{a: <tag:yaml.org,2002:seq>[x]}"},
      {"key: &anchor value", "{key: &anchor value}"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The temporary document lives to the end of the whole expression, so the node is read while
    // its document still exists.
    EXPECT_EQ(picture(compose_ok(text).root()), expected);
  }
}

TEST(YamlCompose, AliasesShareTheAnchoredNode) {
  Document document = compose_ok(
      "base: &b {type: string}\n"
      "copy: *b\n"
      "list: [&s x, *s, &s y, *s]\n"
      "*b : as key\n");
  Node root = document.root();
  EXPECT_TRUE(same_node(root.value(0), root.value(1)));
  EXPECT_EQ(root.value(1).mark(), (Mark{1, 7}));  // the anchored node's position, its anchor included
  EXPECT_EQ(picture(root.value(1)), "&b {type: string}");
  // A redefined anchor: an alias takes the latest definition before it.
  EXPECT_EQ(picture(root.value(2)), "[&s x, &s x, &s y, &s y]");
  // An alias can be a key as well, and gives the same shared node there.
  EXPECT_TRUE(same_node(root.key(3), root.value(0)));
  // The terms follow the text: `copy: *b`, the two uses of `*s`, then `*b` as a key. The anchored
  // nodes themselves are not counted where they are defined.
  EXPECT_EQ(document.alias_nodes(), 3u + 1u + 1u + 3u);  // {type: string} is three nodes, each use counts
}

TEST(YamlCompose, HandlesSurviveMovingTheDocument) {
  Document document = compose_ok("a: [1, 2]");
  // Taken before the move and read after it, so moving a Document must leave its nodes where
  // existing handles can find them.
  Node list = document.root().value(0);
  Document moved = std::move(document);
  EXPECT_EQ(picture(list), "[1, 2]");
  EXPECT_TRUE(same_node(list, moved.root().value(0)));
}

TEST(YamlCompose, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      // Repeated keys, in any mapping, also deep inside a value nobody reads.
      {"a: 1\nb: 2\na: 3\n", "duplicate mapping key: a at line 3 column 1"},
      {"tags: []\n'tags': []\n", "duplicate mapping key: tags at line 2 column 1"},
      {"200: a\n\"200\": b\n", "duplicate mapping key: 200 at line 2 column 1"},
      {"x-other:\n  deep:\n    - {k: 1, k: 2}\n", "duplicate mapping key: k at line 3 column 14"},
      {"? [a, b]\n: 1\n? [a, b]\n: 2\n", "duplicate mapping key at line 3 column 3"},
      {"&x a: 1\n*x : 2\n", "duplicate mapping key: a at line 2 column 1"},
      {"x: &m {b: 1}\ny:\n  <<: *m\n  <<: *m\n", "duplicate mapping key: << at line 4 column 3"},
      {"x: &v 5\ny:\n  <<: *v\n",
       "a merge key `<<` needs a mapping or a sequence of mappings as its value at line 3 column 7"},
      {"<<: {a: 1}\n<<: {b: 2}\n", "duplicate mapping key: << at line 2 column 1"},
      {"a: 1\na: {b: 1, b: 2}\n", "duplicate mapping key: a at line 2 column 1"},
      // Aliases.
      {"a: *nowhere\n", "unknown anchor `nowhere` in an alias at line 1 column 4"},
      {"a: &x [1, *x]\n", "recursive references require weak recursion types at line 1 column 11"},
      {"a: &x {b: {c: *x}}\n", "recursive references require weak recursion types at line 1 column 15"},
      // Merge values.
      {"a:\n  <<: 5\n", "a merge key `<<` needs a mapping or a sequence of mappings as its value at line 2 column 7"},
      {"a:\n  <<: [{x: 1}, y]\n",
       "a merge key `<<` needs a mapping or a sequence of mappings as its value at line 2 column 7"},
      {"a:\n  <<:\n", "a merge key `<<` needs a mapping or a sequence of mappings as its value at line 2 column 6"},
      // More than one document.
      {"a: 1\n---\nb: 2\n", "the text holds more than one YAML document at line 2 column 1"},
      {"--- a\n--- b\n", "the text holds more than one YAML document at line 2 column 1"},
      // Syntax, with the parser's words and the position of the fault.
      {"a: [1\nb: 2\n",
       "while parsing a flow sequence at line 1 column 4, did not find expected ',' or ']' at line 2 column 2"},
      {"a:\n  - b\n c: 1\n",
       "while parsing a block mapping at line 1 column 1, did not find expected key at line 3 column 2"},
      {"a: \"open\n",
       "while scanning a quoted scalar at line 1 column 4, found unexpected end of stream at line 2 column 1"},
      {"a: b: c\n", "mapping values are not allowed in this context at line 1 column 5"},
      {"\ta: 1\n",
       "while scanning for the next token at line 1 column 1, found character that cannot start any token at line "
       "1 column 1"},
      {"a: !!str &x &y b\n",
       "while parsing a block mapping at line 1 column 1, did not find expected key at line 1 column 13"},
      // Text that is not UTF-8, or holds control characters.
      {"a: b\nc: \xFF\n", "invalid leading UTF-8 octet (#xFF) at line 2 column 4"},
      {"a: \xC3", "incomplete UTF-8 octet sequence at line 1 column 4"},
      {"a: \xC3\n", "invalid trailing UTF-8 octet (#x0A) at line 1 column 5"},
      {"\xFF\xFE" "a\0:\0", "invalid leading UTF-8 octet (#xFF) at line 1 column 1"},
      {"a: \x07\n", "control characters are not allowed (#x07) at line 1 column 4"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(compose_error(text), expected);
  }
}

TEST(YamlCompose, SameTextWithAnotherTagIsAnotherKey) {
  // The tag is part of a key's identity, while quoting is not: plain `200` and `"200"` clash in
  // the error cases above, but these three keys differ in tag only and all stay.
  Document document = compose_ok("200: a\n!!str 200: b\n!x 200: c\n");
  EXPECT_EQ(document.root().size(), 3u);
}

TEST(YamlCompose, RepeatedKeyInALargeMappingIsFound) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
  EXPECT_EQ(compose_ok(text).root().size(), 500u);
  text += "k250: again\n";
  EXPECT_EQ(compose_error(text), "duplicate mapping key: k250 at line 501 column 1");
}

TEST(YamlCompose, EmptyStreamsGiveAnEmptyPlainScalar) {
  // A stream without any document and a document without content are to look the same to the
  // caller: an untagged plain scalar with empty text.
  for (const char* text : {"", "# only a comment\n", "\n\n", "\xEF\xBB\xBF", "---\n", "--- # c\n...\n"}) {
    SCOPED_TRACE(text);
    Document document = compose_ok(text);
    Node root = document.root();
    EXPECT_TRUE(root.is_plain());
    EXPECT_EQ(root.text(), "");
    EXPECT_FALSE(root.has_tag());
  }
  // A written null keeps its text, so it can still be told from an empty stream.
  EXPECT_EQ(picture(compose_ok("~").root()), "~");
  EXPECT_EQ(picture(compose_ok("--- a\n...\n").root()), "a");
}

TEST(YamlCompose, LeadingByteOrderMarkIsSkipped) {
  Document document = compose_ok("\xEF\xBB\xBFopenapi: 3.0.0\n");
  EXPECT_EQ(picture(document.root()), "{openapi: 3.0.0}");
  // The byte order mark takes up no column: `openapi: ` is nine characters and the value starts at
  // column 10.
  EXPECT_EQ(document.root().value(0).mark(), (Mark{1, 10}));
  // The literal is split because `a` is a hexadecimal digit and would otherwise be read as part of
  // the escape `\xBF`. The `o` of `openapi` above is not one, so no split is needed there.
  EXPECT_EQ(compose_error("\xEF\xBB\xBF" "a: [\n"),
            "while parsing a flow node at line 2 column 1, did not find expected node content at line 2 column 1");
}

TEST(YamlCompose, NestingLimitCountsCollectionsAndAliases) {
  auto block = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += std::string(static_cast<std::size_t>(2 * i), ' ') + "k:\n";
    return text + std::string(static_cast<std::size_t>(2 * depth), ' ') + "v\n";
  };
  EXPECT_TRUE(compose(block(64)).ok());
  EXPECT_EQ(compose_error(block(65)),
            "nesting limit exceeded: more than 64 sequences and mappings inside one another at line 65 column 129");
  EXPECT_TRUE(compose(std::string(64, '[') + std::string(64, ']')).ok());
  EXPECT_EQ(compose_error(std::string(65, '[') + std::string(65, ']')),
            "nesting limit exceeded: more than 64 sequences and mappings inside one another at line 1 column 65");

  // An alias counts as its anchored node, where the alias stands.
  std::string anchored = "a: &deep " + std::string(60, '[') + std::string(60, ']') + "\n";
  EXPECT_TRUE(compose(anchored + "b: [[[*deep]]]\n").ok());  // 1 + 3 + 60 = 64
  // One bracket more makes 1 + 4 + 60 = 65. The error stands at the alias, column 8, since the
  // brackets written on this line are within the limit by themselves.
  EXPECT_EQ(compose_error(anchored + "b: [[[[*deep]]]]\n"),
            "nesting limit exceeded: more than 64 sequences and mappings inside one another (counting aliases as "
            "expanded) at line 2 column 8");

  ComposeOptions shallow;
  // The root mapping is level 1 and `{b: ...}` level 2, so the sequence at column 8 is the first
  // to exceed the limit.
  shallow.max_depth = 2;
  EXPECT_EQ(compose_error("a: {b: [c]}", shallow),
            "nesting limit exceeded: more than 2 sequences and mappings inside one another at line 1 column 8");
}

TEST(YamlCompose, DeepNestingIsRefusedFast) {
  // The third text puts 200,000 block sequences inside one another on a single line, so the limit
  // is tried for both flow and block nesting. The time bound below holds only if composing stops
  // near the limit and does not work through the whole input.
  for (const std::string& text : {std::string(1'000'000, '['), std::string(1'000'000, '{'),
                                  [] {
                                    std::string t;
                                    for (int i = 0; i < 200'000; ++i) t += "- ";
                                    return t;
                                  }()}) {
    auto start = std::chrono::steady_clock::now();
    Result<Document> result = compose(text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Ends the test here on failure, because error() is read next.
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("nesting limit exceeded"), std::string::npos);
    EXPECT_LT(seconds, 0.5);
  }
}

TEST(YamlCompose, AliasExpansionBudgetStopsBillionLaughs) {
  const char* laughs =
      "a: &a [lol, lol, lol, lol, lol, lol, lol, lol, lol]\n"
      "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
      "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
      "d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
      "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d]\n"
      "f: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
      "g: &g [*f, *f, *f, *f, *f, *f, *f, *f, *f]\n"
      "h: &h [*g, *g, *g, *g, *g, *g, *g, *g, *g]\n"
      "i: &i [*h, *h, *h, *h, *h, *h, *h, *h, *h]\n";
  auto start = std::chrono::steady_clock::now();
  std::string error = compose_error(laughs);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(error, "alias expansion limit exceeded: aliases bring in more than 1000000 nodes at line 7 column 8");
  // The short bound requires sizes to be added up from the anchored nodes, without walking the
  // expanded tree.
  EXPECT_LT(seconds, 0.1);

  // The budget counts every node an alias brings in, aliases inside included.
  ComposeOptions options;
  // The sum is exactly what the text needs, and reaching the limit is allowed; one less, below, is
  // refused.
  options.max_alias_nodes = 11 + 11 + 12;
  const char* small = "a: &a [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]\nb: &b [*a]\nc: *a\nd: *b\n";
  EXPECT_TRUE(compose(small, options).ok());  // b brings 11, c 11, d 12
  options.max_alias_nodes = 11 + 11 + 12 - 1;
  // The first 32 characters are the message up to and including the blank after its colon, so the
  // limit's value and the position are not compared here.
  EXPECT_EQ(compose_error(small, options).substr(0, 32), "alias expansion limit exceeded: ");
  // Keys too.
  ComposeOptions tiny;
  // The sequence and its two items are three nodes, one over the limit, although the alias is used
  // only as a key.
  tiny.max_alias_nodes = 2;
  EXPECT_EQ(compose_error("a: &k [x, y]\n*k : 1\n", tiny),
            "alias expansion limit exceeded: aliases bring in more than 2 nodes at line 2 column 1");
}

// Few nodes but long text: every reader copies an alias's text where it stands, so the budget also counts
// bytes. One 1 MiB scalar aliased 10,000 times (10 GiB as copied) is refused at once.
TEST(YamlCompose, AliasByteBudgetStopsLongAliasedScalars) {
  // The default byte limit, 67108864, is 64 times this scalar, so 64 aliases fit exactly and the
  // 65th is refused. The first alias is at column 5 and each takes four columns with its comma and
  // blank: 5 + 64 * 4 = 261. The 10,001 aliases bring in one node each, far below the node limit,
  // so it is the byte limit that acts.
  std::string text = "a: &a " + std::string(1 << 20, 'x') + "\nb: [";
  for (int i = 0; i < 10'000; ++i) text += "*a, ";
  text += "*a]\n";
  auto start = std::chrono::steady_clock::now();
  std::string error = compose_error(text);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(error,
            "alias expansion limit exceeded: aliases bring in more than 67108864 bytes of scalar text at line 2 "
            "column 261");
  EXPECT_LT(seconds, 1.0);

  // Keys, aliases inside aliased nodes, and the node's own scalars all count.
  ComposeOptions options;
  const char* small = "a: &a {abc: 1}\nb: &b [*a]\nc: *a\nd: *b\n";  // a holds "abc" and "1": 4 bytes
  // One share of 4 bytes each for `*a` inside `b`, for `c`, and for `d`, whose `*b` brings the
  // text of `a` along. Sequences and mappings add no bytes of their own.
  options.max_alias_bytes = 4 + 4 + 4;
  EXPECT_TRUE(compose(small, options).ok());
  options.max_alias_bytes = 4 + 4 + 4 - 1;
  EXPECT_EQ(compose_error(small, options),
            "alias expansion limit exceeded: aliases bring in more than 11 bytes of scalar text at line 4 column 4");
}

}  // namespace
}  // namespace tolvane::yaml
