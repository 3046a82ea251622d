// A document's component schemas and paths, read beside each other, read as a read in one pass reads them:
// the same document, or the same first error at the same place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "json_text_test_support.h"

namespace tolvane::openapi {
namespace {

using json_text_testing::read_document;

// The yardstick for the tests below: it calls the record reader directly on the whole text and
// dumps the full document. Failures get the same "error: " prefix that read_document gives, so
// results and errors compare as plain strings.
std::string read_in_one_pass(std::string_view json) {
  OpenApi document{};
  json_text::JsonTextStatus status = read_record_from_text(json, document);
  if (!status) return "error: " + status.error().text();
  return model_testing::member_at(dump_record(document), "");
}

// Enough schemas and paths that they are read on several threads; `schema(i)` and `path(i)` may give the text of
// one of them in place of the plain one.
std::string many_entries(const std::function<std::string(int)>& schema,
                         const std::function<std::string(int)>& path = {}) {
  // Two lines come before the first schema and each plain entry takes one line, so schema `i` is
  // on line `i + 3`. The error positions below rely on this layout.
  std::string json = "{\"openapi\": \"3.1.0\",\n \"components\": {\"schemas\": {";
  for (int i = 0; i < 80; ++i) {
    // Calling an empty std::function throws, so it is tested first. An empty text from the
    // callback means the plain entry.
    std::string text = schema ? schema(i) : "";
    if (text.empty()) text = R"({"type": "object", "properties": {"p": {"type": "string"}}})";
    json += (i == 0 ? "\n  " : ",\n  ") + ("\"S" + std::to_string(i) + "\": ") + text;
  }
  json += "}},\n \"paths\": {";
  for (int i = 0; i < 80; ++i) {
    std::string text = path ? path(i) : "";
    if (text.empty()) text = R"({"get": {"responses": {"200": {"description": "ok"}}}})";
    json += (i == 0 ? "\n  " : ",\n  ") + ("\"/p" + std::to_string(i) + "\": ") + text;
  }
  return json + "}}";
}

TEST(JsonTextApart, ReadsTheDocumentOfAReadInOnePass) {
  const std::string json = many_entries(
      [](int i) -> std::string {
        // The returned text is pasted in as it is, so it can close its own schema and add more
        // entries to the map. Here it repeats S3 after S40, and in `schemas` an `x-` key is an
        // ordinary name.
        if (i == 40) return R"({}, "S3": {"type": "integer"}, "x-not-extension": {})";
        // Blanks, a line break and the array form of a record test where an entry's text starts
        // and ends.
        if (i == 41) return "  \n [ ] ";
        if (i == 42) return R"({"type": ["string", "null"], "x-a": 1})";
        return "";
      },
      [](int i) -> std::string {
        // Among the paths an `x-` key is an extension and is skipped, and `/p3` comes a second
        // time.
        if (i == 7) return "{}, \"x-paths-extension\": {\"any\": [1, 2]}, \"/p3\": {\"summary\": \"again\"}";
        return "";
      });
  const std::string read = read_document(json);
  // Two equal errors would pass the comparison below, so a failed read must stop the test here.
  ASSERT_FALSE(read.starts_with("error")) << read;
  EXPECT_EQ(read, read_in_one_pass(json));
  // A repeated key keeps its first place and takes the later value.
  EXPECT_EQ(read_document(json, "components.schemas.S3.ty"), R"("integer")");
  EXPECT_NE(read.find(R"("S2":{)"), std::string::npos);
  // The second S3 stands after S40 in the text, yet its entry is still written before S4.
  EXPECT_LT(read.find(R"("S3":{)"), read.find(R"("S4":{)"));
}

TEST(JsonTextApart, GivesTheFirstErrorOfAReadInOnePass) {
  // The innermost `{}` counts as well, so nested(123) opens 124 containers. With the root,
  // `components` and `schemas` that makes 127, the deepest allowed; nested(124) makes 128.
  auto nested = [](int levels) {
    std::string schema;
    for (int i = 0; i < levels; ++i) schema += R"({"items": )";
    schema += "{}";
    for (int i = 0; i < levels; ++i) schema += "}";
    return schema;
  };
  struct Case {
    std::string name;
    std::function<std::string(int)> schema;
    std::function<std::string(int)> path = {};
  };
  // Where a row has two errors, the earlier one in the text must win, whichever is found first.
  // The type error in S10 beats the syntax error in S60, and S64 beats `/p3` because all schemas
  // stand before the paths.
  const std::vector<Case> cases = {
      {"a type error before a syntax error",
       [](int i) -> std::string { return i == 10 ? R"({"type": 5})" : i == 60 ? R"({"type": "x",})" : ""; }},
      {"a syntax error late", [](int i) -> std::string { return i == 70 ? R"({"type" "x"})" : ""; }},
      {"a type error late", [](int i) -> std::string { return i == 79 ? R"({"required": "p"})" : ""; }},
      {"a value that is no schema", [](int i) -> std::string { return i == 33 ? "\"text\"" : ""; }},
      {"a repeated field", [](int i) -> std::string { return i == 50 ? R"({"type": "a", "type": "b"})" : ""; }},
      {"a path's error", {}, [](int i) -> std::string { return i == 64 ? R"({"get": []})" : ""; }},
      {"a schema and a path", [](int i) -> std::string { return i == 64 ? R"({"type": 5})" : ""; },
       [](int i) -> std::string { return i == 3 ? R"({"get": 1})" : ""; }},
      {"nesting at the limit", [&](int i) -> std::string { return i == 20 ? nested(123) : ""; }},
      {"nesting past the limit", [&](int i) -> std::string { return i == 20 ? nested(124) : ""; }},
  };
  for (const Case& row : cases) {
    const std::string json = many_entries(row.schema, row.path);
    EXPECT_EQ(read_document(json), read_in_one_pass(json)) << row.name;
  }
  EXPECT_EQ(read_document(many_entries([](int i) -> std::string { return i == 60 ? R"({"type": 5})" : ""; })),
            "error: data did not match any variant of untagged enum TypeField at line 63 column 20");
  // The table would also hold if both reads refused this depth, so success is checked by itself.
  EXPECT_EQ(read_document(many_entries([&](int i) -> std::string { return i == 20 ? nested(123) : ""; }),
                          "openapi"),
            R"("3.1.0")");
  // Cut short inside a schema.
  const std::string whole = many_entries({});
  // The text ends after the comma that follows S49, with `schemas` still open.
  const std::string cut = whole.substr(0, whole.find("\"S50\""));
  EXPECT_EQ(read_document(cut), read_in_one_pass(cut));
}

}  // namespace
}  // namespace tolvane::openapi
