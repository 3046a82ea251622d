// A .json document reads into the tree that the YAML reader gives it, or, when the YAML reader refuses it, into
// the JSON reader's tree, also where the two readers type or round a number differently.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/spec_text.h"
#include "openapi/json_text/raw_value.h"
#include "support/temp_dir.h"

namespace tolvane::document_refusals {
namespace {

bool identical(const json::Value& a, const json::Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is_float()) return std::bit_cast<std::uint64_t>(a.as_float()) == std::bit_cast<std::uint64_t>(b.as_float());
  if (a.is_array()) {
    if (a.as_array().size() != b.as_array().size()) return false;
    for (std::size_t i = 0; i < a.as_array().size(); ++i) {
      if (!identical(a.as_array()[i], b.as_array()[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.as_object().size() != b.as_object().size()) return false;
    auto other = b.as_object().begin();
    for (const auto& [key, value] : a.as_object()) {
      if (key != other->first || !identical(value, other->second)) return false;
      ++other;
    }
    return true;
  }
  return a == b;
}

// The YAML reader's tree, else the JSON reader's.
json::Value expected_tree(const std::string& text) {
  if (auto composed = parse_document_value(text)) return std::move(composed).value();
  openapi::json_text::JsonTextReader reader(text);
  auto value = openapi::json_text::read_raw_value(reader);
  EXPECT_TRUE(value && reader.finish().ok()) << text;
  return value ? std::move(value).value() : json::Value();
}

TEST(DocumentValue, JsonReadsAsTheYamlReaderOrElseTheJsonReader) {
  const std::string long_key(1100, 'k');
  const std::vector<std::string> texts = {
      R"({"openapi": "3.1.0", "a": [1, -2, 2.5, true, null, "x\/y\u00e9\n"], "b": {"c": {}}})",
      // Numbers the two readers type or round differently.
      R"({"zero": -0, "tenth": 0.1, "exp": 1e2, "small": 1E-7, "huge": 123456789012345678901234567890})",
      R"({"below": -9223372036854775809, "tiny": 2.2250738585072011e-308, "long": 0.30000000000000004441})",
      R"({"under": 1e-400, "digits": 9007199254740993, "precise": 1.7976931348623157e308})",
      // Line breaks that JSON writes as such inside a text and YAML folds.
      "{\"nel\": \"a \xC2\x85 b\", \"ls\": \"a \xE2\x80\xA8 b\", \"ps\": \"a \xE2\x80\xA9 b\"}",
      // Texts the YAML reader refuses: a surrogate pair, a repeated key, a key longer than it allows.
      R"({"emoji": "\ud83d\udc4d", "zero": -0, "tenth": 0.30000000000000004441})",
      R"({"a": -0, "a": 1.5e-5})",
      "{\"" + long_key + "\": -0}",
  };
  testing::TempDir dir;
  for (const std::string& text : texts) {
    const auto spec = dir.write("api.json", text);
    auto read = read_document_value(spec);
    ASSERT_TRUE(read.ok()) << text;
    EXPECT_TRUE(identical(*read, expected_tree(text))) << text;
  }
}

// Each scalar of a YAML document reads as its tag, quoting and form type it: a quoted or tagged number stays what
// its tag says, and plain words that begin like a null or a boolean are still tried as those.
TEST(DocumentValue, YamlScalarsReadAsTheirTagAndFormTypeThem) {
  const std::string yaml =
      "word: word\nquoted: \"123\"\nsingle: 'true'\nnumber: 123\nnegative: -5\ndecimal: 1.5\n"
      "yes_no: true\nnothing: null\ntilde: ~\nempty:\ntagged_text: !!str 5\ntagged_number: !!int \"7\"\n"
      "tagged_bool: !!bool 'true'\nlocal_tag: !custom 12\nlocal_word: !custom word\nnullable: nullable\n"
      "Name: Name\nfalsy: False\nblock: |\n  line\nlist: [x, \"1\", 2, n]\n";
  const std::string json =
      R"({"word": "word", "quoted": "123", "single": "true", "number": 123, "negative": -5, "decimal": 1.5, )"
      R"("yes_no": true, "nothing": null, "tilde": null, "empty": null, "tagged_text": "5", "tagged_number": 7, )"
      R"("tagged_bool": true, "local_tag": 12, "local_word": "word", "nullable": "nullable", "Name": "Name", )"
      R"("falsy": false, "block": "line\n", "list": ["x", "1", 2, "n"]})";
  auto read = parse_document_value(yaml);
  ASSERT_TRUE(read.ok()) << read.error().text();
  openapi::json_text::JsonTextReader reader(json);
  auto expected = openapi::json_text::read_raw_value(reader);
  ASSERT_TRUE(expected.ok());
  EXPECT_TRUE(identical(*read, *expected));
}

// A YAML document's tree reading notes what the JSON reader notes: whether any key names an extension, and no
// fewer values than the tree holds (an alias's once for each place it stands).
TEST(DocumentValue, YamlTreeReadingNotesExtensionKeysAndValues) {
  struct Case {
    const char* text;
    bool extension_key;
    std::size_t values;
  };
  const std::vector<Case> cases = {
      {"openapi: 3.0.0\npaths: {}\n", false, 3},
      {"openapi: 3.0.0\nlist: [1, [2, 3]]\n", false, 7},
      {"a: &shared {b: 1, c: [2]}\nd: *shared\n", false, 9},
      {"openapi: 3.0.0\ninfo:\n  x-logo: {url: u}\n", true, 5},
      // A key names an extension when it begins with "x-", in that case.
      {"ax-b: 1\nX-c: 2\n", false, 3},
      {"x-: 1\n", true, 2},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SpecText text(dir.write("api.yaml", c.text));
    ASSERT_TRUE(read_document_value(text).ok()) << c.text;
    ASSERT_TRUE(text.tree_notes().has_value()) << c.text;
    EXPECT_EQ(text.tree_notes()->extension_key, c.extension_key) << c.text;
    EXPECT_EQ(text.tree_notes()->values, c.values) << c.text;
    // The notes of the JSON reader alone stand for a tree that reader read.
    EXPECT_FALSE(text.json_tree_notes().has_value()) << c.text;
  }
}

}  // namespace
}  // namespace tolvane::document_refusals
