// One document written twice, in YAML and as JSON text, reads into the same model: equal canonical dumps,
// and equal to the reviewed dump.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "openapi/model/canonical_dump.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/json_text_document.h"
#include "support/golden.h"

namespace tolvane::openapi {
namespace {

const std::string kFixtures = std::string(TOLVANE_SOURCE_DIR) + "/tests/openapi/fixtures/json_text/";

std::string read_file(const std::string& path) {
  std::string text = tolvane::testing::read_file(path);
  EXPECT_FALSE(text.empty()) << "cannot read " << path;
  return text;
}

// The first line where two texts differ, for a readable failure.
std::string first_difference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string line_a, line_e;
  for (int line = 1;; ++line) {
    bool more_a = static_cast<bool>(std::getline(a, line_a));
    bool more_e = static_cast<bool>(std::getline(e, line_e));
    if (!more_a && !more_e) return "";
    if (!more_a || !more_e || line_a != line_e)
      return "line " + std::to_string(line) + ": got `" + (more_a ? line_a : "<end>") + "`, expected `" +
             (more_e ? line_e : "<end>") + "`";
  }
}

TEST(CrossFormatGolden, YamlAndJsonTwinsReadIntoTheSameModel) {
  OpenApi from_yaml;
  ReadStatus yaml_status = read_document_from_yaml_text(read_file(kFixtures + "document.yaml"), from_yaml);
  ASSERT_FALSE(yaml_status.failed()) << yaml_status.error().text();
  json_text::JsonTextResult<OpenApi> from_json = read_document_from_text(read_file(kFixtures + "document.json"));
  ASSERT_TRUE(from_json.ok()) << from_json.error().text();

  // Date scalars belong to YAML documents only (the loader adds them); a JSON document carries none.
  EXPECT_FALSE(from_json->date_scalars.has_value());
  std::string yaml_dump = canonical_dump(from_yaml);
  std::string json_dump = canonical_dump(*from_json);
  EXPECT_EQ(first_difference(json_dump, yaml_dump), "");
  EXPECT_TRUE(*from_json == from_yaml);
  // Regenerate after a reviewed change: build/dump-document tests/openapi/fixtures/json_text/document.json
  EXPECT_EQ(first_difference(json_dump, read_file(kFixtures + "document.dump.json")), "");
}

}  // namespace
}  // namespace tolvane::openapi
