// Parity: a document written as JSON reads into the same model through the YAML reader (JSON is YAML), the
// JSON-text reader and the value-tree reader, and its positional forms read as their keyed twins do.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "openapi/model/canonical_dump.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/document_value_reader.h"
#include "support/golden.h"
#include "value_test_support.h"

// The JSON-text document reader joins the comparison wherever it is part of the build.
#if __has_include("openapi/read/json_text_document.h")
#include "openapi/read/json_text_document.h"
#define TOLVANE_TEST_JSON_TEXT_DOCUMENT 1
#endif

namespace tolvane::openapi {
namespace {

std::string fixture(const std::string& name) {
  std::string text = tolvane::testing::source_file("tests/openapi/fixtures/value/" + name);
  EXPECT_FALSE(text.empty()) << name;
  return text;
}

OpenApi from_value(const std::string& text) {
  OpenApi document;
  ReadStatus status = read_document_from_value(value_testing::json_of(text), document);
  EXPECT_FALSE(status.failed()) << (status.failed() ? status.error().text() : "");
  return document;
}

TEST(ValueTreeParity, YamlAndValueTreeReadTheSameDocument) {
  const std::string text = fixture("every_record.json");
  OpenApi from_yaml;
  ReadStatus status = read_document_from_yaml_text(text, from_yaml);
  ASSERT_FALSE(status.failed()) << status.error().text();
  OpenApi document = from_value(text);
  EXPECT_EQ(canonical_dump(document), canonical_dump(from_yaml));
  EXPECT_TRUE(document == from_yaml);
  // Not two empty documents: every part of the fixture arrived.
  EXPECT_EQ(document.paths.size(), 2u);
  EXPECT_EQ(document.webhooks.size(), 2u);
  EXPECT_EQ(document.components.schemas.size(), 5u);
  EXPECT_EQ(document.components.security_schemes.size(), 6u);
  EXPECT_EQ(document.servers.size(), 2u);
}

#ifdef TOLVANE_TEST_JSON_TEXT_DOCUMENT
TEST(ValueTreeParity, JsonTextAndValueTreeReadTheSameDocument) {
  for (const char* name : {"every_record.json", "positional.json"}) {
    const std::string text = fixture(name);
    auto from_text = read_document_from_text(text);
    ASSERT_TRUE(from_text.ok()) << name << ": " << from_text.error().text();
    EXPECT_EQ(canonical_dump(from_value(text)), canonical_dump(*from_text)) << name;
  }
}
#endif

TEST(ValueTreeParity, PositionalFormsReadAsTheirKeyedTwins) {
  EXPECT_EQ(canonical_dump(from_value(fixture("positional.json"))),
            canonical_dump(from_value(fixture("every_record.json"))));
}

}  // namespace
}  // namespace tolvane::openapi
