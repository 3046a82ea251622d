// A whole document's raw value with the members of its largest objects read beside each other: the tree and the
// notes of a read in one pass, or nothing where only such a read can tell.
#include "openapi/json_text/raw_document_apart.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json/json_writer.h"

namespace tolvane::openapi::json_text {
namespace {

const std::array<ObjectPlace, 2> kApart = {{{"components", "schemas"}, {"paths"}}};

struct Read {
  std::optional<json::Value> value;
  RawReadNotes notes;
  bool finished = false;
};

// Each number as the text it was written with, so that the trees show every number went through it.
json::Value as_written(std::string_view written, const json::Value&) { return json::Value::text(std::string(written)); }

Read read_apart(const std::string& text) {
  Read read;
  JsonTextReader reader(text);
  read.value = read_raw_document_apart(reader, kApart, as_written, read.notes);
  read.finished = read.value && reader.finish();
  return read;
}

Read read_in_one_pass(const std::string& text) {
  Read read;
  JsonTextReader reader(text);
  JsonTextResult<json::Value> value = read_raw_value(reader, as_written, read.notes);
  if (value) read.value = std::move(value).value();
  read.finished = read.value && reader.finish();
  return read;
}

// Enough schemas and paths to be read on several threads; `schema(i)` may give the text of one in place of the
// plain one.
std::string many_members(const std::function<std::string(int)>& schema, const std::string& more = "") {
  std::string json = R"({"openapi": "3.1.0", "components": {"x-a": 1, "schemas": {)";
  for (int i = 0; i < 70; ++i) {
    std::string text = schema ? schema(i) : "";
    if (text.empty()) text = R"({"type": "object", "minimum": -0, "enum": [1.5, "x", null, true, [], {}]})";
    json += (i == 0 ? "\n" : ",\n") + ("\"S" + std::to_string(i) + "\": ") + text;
  }
  json += R"(}, "responses": {"r": {}}}, "paths": {)";
  for (int i = 0; i < 40; ++i) json += (i == 0 ? "" : ", ") + ("\"/p" + std::to_string(i) + "\": {\"get\": {}}");
  return json + "}" + more + "}";
}

TEST(RawDocumentApart, ReadsTheTreeAndNotesOfAReadInOnePass) {
  const std::vector<std::string> texts = {
      many_members({}),
      // A repeated schema keeps its first place and takes the later value; extension keys are noted anywhere.
      many_members([](int i) -> std::string { return i == 30 ? R"(1, "S2": {"x-b": [2]}, "S2": "again")" : ""; }),
      many_members({}, R"(, "webhooks": {"w": [1, 2]})"),
      R"({"components": "none", "paths": []})",
      R"({"components": {"schemas": 5}, "paths": {"/a": null}})",
      R"( {"paths": {}} )",
  };
  for (const std::string& text : texts) {
    const Read apart = read_apart(text);
    const Read one_pass = read_in_one_pass(text);
    ASSERT_TRUE(apart.value && one_pass.value) << text;
    EXPECT_EQ(json::write_compact(*apart.value), json::write_compact(*one_pass.value)) << text;
    EXPECT_EQ(apart.finished, one_pass.finished) << text;
    EXPECT_EQ(apart.notes.values, one_pass.notes.values) << text;
    EXPECT_EQ(apart.notes.extension_key, one_pass.notes.extension_key) << text;
    EXPECT_EQ(apart.notes.outermost_key_repeated, one_pass.notes.outermost_key_repeated) << text;
  }
  const Read repeated = read_apart(many_members(
      [](int i) -> std::string { return i == 30 ? R"(1, "S2": {"x-b": [2]}, "S2": "again")" : ""; }));
  const json::Object& schemas = repeated.value->as_object().get(std::string("components"))->as_object()
                                    .get(std::string("schemas"))->as_object();
  EXPECT_EQ(schemas.entry(2).first, "S2");
  EXPECT_EQ(schemas.entry(2).second, json::Value::text("again"));
}

TEST(RawDocumentApart, LeavesToAReadInOnePassWhatOnlyItCanTell) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  const std::vector<std::string> texts = {
      many_members([](int i) -> std::string { return i == 50 ? "[1,]" : ""; }),
      many_members([](int i) -> std::string { return i == 50 ? "1e999" : ""; }),
      many_members([&](int i) -> std::string { return i == 50 ? nested(125) : ""; }),
      many_members({}, R"(, "paths": {})"),
      R"({"components": {"schemas": {}, "schemas": {}}})",
      "[1, 2]",
      many_members({}).substr(0, 3000),
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(read_apart(text).value) << text;
  }
  // At the nesting limit, and below it, the tree reads.
  const std::string deepest = many_members([&](int i) -> std::string { return i == 50 ? nested(124) : ""; });
  ASSERT_TRUE(read_in_one_pass(deepest).value);
  EXPECT_TRUE(read_apart(deepest).value);
  EXPECT_FALSE(read_in_one_pass(many_members([&](int i) -> std::string { return i == 50 ? nested(125) : ""; }))
                   .value);
}

}  // namespace
}  // namespace tolvane::openapi::json_text
