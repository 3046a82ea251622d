// A .json document reads into the tree that the YAML reader gives it, or, when the YAML reader refuses it, into
// the JSON reader's tree, also where the two readers type or round a number differently.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "document_refusals/raw/document_value.h"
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

}  // namespace
}  // namespace tolvane::document_refusals
