// Tests of composing a text parsed in pieces beside each other: the tree (every node's kind, style, text, tag,
// anchor, position and identity) and every error are the ones the text parsed whole gives, whether the pieces
// joined or the text had to be read whole after all.
#include <gtest/gtest.h>

#include <string>

#include "yaml/compose.h"

namespace tolvane::yaml {
namespace {

void describe_node(Node node, std::string& out) {
  const Mark mark = node.mark();
  out += std::string(kind_name(node.kind())) + "#" + std::to_string(node.id()) + "@" + std::to_string(mark.line) +
         ":" + std::to_string(mark.column) + "<" + std::string(node.tag()) + "&" + std::string(node.anchor()) + ">";
  if (node.is_scalar()) {
    out += std::to_string(static_cast<int>(node.style())) + "'" + std::string(node.text()) + "'";
    return;
  }
  out += node.has_merge() ? "(merge " : "(";
  if (node.is_sequence()) {
    for (Node item : node.items()) describe_node(item, out), out += ",";
  } else {
    for (Entry entry : node.entries()) {
      describe_node(entry.key, out), out += ": ";
      describe_node(entry.value, out), out += ",";
    }
  }
  out += ")";
}

std::string describe_result(const Result<Document>& result) {
  if (!result.ok()) return "error: " + describe(result.error());
  std::string out;
  describe_node(result->root(), out);
  return out + " aliases " + std::to_string(result->alias_nodes());
}

ComposeOptions whole_options() {
  ComposeOptions options;
  options.apart_min_bytes = SIZE_MAX;
  return options;
}

// Cut as finely as the text allows: every run of entries a chunk per entry.
ComposeOptions piece_options() {
  ComposeOptions options;
  options.apart_min_bytes = 0;
  options.apart_piece_bytes = 1;
  return options;
}

TEST(YamlComposePieces, JoinedPiecesGiveTheWholeTextsTree) {
  const char* const texts[] = {
      "m:\n  a: 1\n  b: 2\n  c: 3\n",
      // Entries of several mappings at several depths, the deeper ones cut too.
      ("top: 1\npaths:\n  /a:\n    get:\n      x: 1\n      y: [1, 2]\n    put: {a: b}\n  /b:\n    get: 2\n"
       "  '/c': \"q\"\ncomponents:\n  schemas:\n    A:\n      type: string\n    B:\n      type: integer\n"),
      // Block scalars that keep their trailing blank lines, before a cut and at the end of a chunk and text.
      "m:\n  a: |+\n    x\n\n  b: 1\n  c: |+\n    y\n\n\nd: 2\n",
      "m:\n  a: 1\n  b: |+\n    x\n\n  c: >\n    z\n    w",
      "m:\n  a: |2\n     x\n  b: 1\n  c: |-\n    y\n",
      // Comments and blank lines between and inside runs, down to the first column.
      "m:\n  a: 1\n# between\n\n  b: 2   # after\n  # indented\n  c:\n    d: 3\n",
      // A plain scalar over several lines, quoted keys, empty values.
      "m:\n  a: x\n   y\n  'b': 2\n  \"c\":\n  d:\n",
      // Anchors and aliases from one chunk to the next, merge keys.
      "m:\n  a: &x 1\n  b: *x\n  c: &y {k: v}\n  d:\n    <<: *y\n    e: 2\n",
      "m:\n  a: !!str 1\n  b: !local 2\n  c: &n\n    d: 1\n",
      "m:\n  a:\n    - 1\n    - 2\n  b: 3\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Result<Document> whole = compose(text, whole_options());
    const Result<Document> pieces = compose(text, piece_options());
    ASSERT_TRUE(whole.ok()) << describe(whole.error());
    EXPECT_EQ(describe_result(pieces), describe_result(whole));
    EXPECT_TRUE(pieces.ok() && pieces->parsed_in_pieces());
  }
}

TEST(YamlComposePieces, CutsThatDoNotHoldGiveTheWholeTextsTreeOrError) {
  const char* const texts[] = {
      // A quoted scalar or a flow collection runs on past the start of the next line at the keys' column.
      "m:\n  a: \"x\n  b: y\"\n  c: 1\n",
      "m:\n  a: 'x\n  b: y'\n  c: 1\n",
      "m:\n  \"a\": [\n  \"b\": 1]\nx: ]\n",
      "m:\n  \"a\": [\n  \"b\", 1]\n  c: 2\n",
      "m: {\n  a: 1,\n  b: 2\n  }\n",
      // An explicit key without a value takes its empty value's place from the next token.
      "m:\n  x:\n    ? a\n  b: 1\n  c: 2\n",
      "m:\n  a: 1\n  b:\n    ? k\n  c: 2\n",
      "m:\n  a: 1\n  b: !!map\n    ? k\n  c: 2\n",
      // Tag directives, document markers, tabs, other line breaks.
      "%TAG ! tag:example.com,2000:\n---\nm:\n  a: !foo 1\n  b: !foo 2\n",
      "m:\n  a: 1\n  b: 2\n...\n",
      "m:\n  a: 1\n  b: 2\n---\nx: 1\n",
      "m:\n  a: 1\n\tb: 2\n  c: 3\n",
      "m:\r\n  a: 1\r\n  b: 2\r\n",
      "m:\n  a: \"x\xE2\x80\xA8y\"\n  b: 2\n",
      // Errors found in a chunk, across chunks, or by the composer.
      "m:\n  a: 1\n  b: [\n  c: 2\n",
      "m:\n  a: 1\n  b: 2\n  a: 3\n",
      "m:\n  a: *x\n  b: &x 1\n",
      "m:\n  a: 1\n  b: 2\n   c: 3\n",
      "m:\n  a: 1\n  b: \"\xFF\"\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(describe_result(compose(text, piece_options())), describe_result(compose(text, whole_options())));
  }
}

TEST(YamlComposePieces, LimitsHoldAcrossPieces) {
  ComposeOptions shallow = piece_options();
  shallow.max_depth = 3;
  ComposeOptions shallow_whole = whole_options();
  shallow_whole.max_depth = 3;
  const std::string deep = "m:\n  a: 1\n  b:\n    c:\n      d: 1\n";
  EXPECT_EQ(describe_result(compose(deep, shallow)), describe_result(compose(deep, shallow_whole)));
  EXPECT_FALSE(compose(deep, shallow).ok());

  ComposeOptions few_aliases = piece_options();
  few_aliases.max_alias_nodes = 3;
  ComposeOptions few_aliases_whole = whole_options();
  few_aliases_whole.max_alias_nodes = 3;
  const std::string aliased = "m:\n  a: &x [1]\n  b: *x\n  c: *x\n";
  EXPECT_EQ(describe_result(compose(aliased, few_aliases)), describe_result(compose(aliased, few_aliases_whole)));
  EXPECT_FALSE(compose(aliased, few_aliases).ok());
}

}  // namespace
}  // namespace tolvane::yaml
