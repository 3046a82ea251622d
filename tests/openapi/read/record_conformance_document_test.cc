// The record engine's rules on the document's root records.
#include "record_conformance.h"

namespace tolvane::openapi::conformance {
namespace {

using DocumentRecords = ::testing::Types<OpenApi, Info, Pagination, ApiTag, GlobalHeaderExtension, Components>;
// The prefix Document becomes part of the generated test names and must differ from the prefix of
// any other instantiation of this suite linked into the same program.
INSTANTIATE_TYPED_TEST_SUITE_P(Document, RecordConformance, DocumentRecords, RecordName);

// Both fields are required and header is declared first, so input that lacks both reports header.
// YAML and JSON text add a position to the message; buffered content and the value tree give none.
TEST(RecordRequiredFields, MissingKeysAndShortPositionalForms) {
  GlobalHeaderExtension header;
  EXPECT_EQ(read_yaml("name: n", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_yaml("{}", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_yaml("header: h", header), "missing field `name` at line 1 column 1");
  EXPECT_EQ(read_yaml("~", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_buffered("[]", header), "invalid length 0, expected struct GlobalHeaderExtension with 2 elements");
  EXPECT_EQ(read_buffered("[h]", header), "invalid length 1, expected struct GlobalHeaderExtension with 2 elements");
  // The wrong type of the first element is reported, although the array is also one element short.
  EXPECT_EQ(read_buffered("[7]", header), "invalid type: integer `7`, expected a string");
  EXPECT_EQ(read_value("[h]", header), "invalid length 1, expected struct GlobalHeaderExtension with 2 elements");
  EXPECT_EQ(read_value("{name: n}", header), "missing field `header`");
  EXPECT_EQ(read_value("[h, n, x]", header), "invalid length 3, expected fewer elements in array");
  // JSON text reports a missing field at the closing brace, here character 13. On the next line
  // the brace is character 15 and the space after it does not count.
  EXPECT_EQ(read_json_text(R"({"name": "n"})", header), "missing field `header` at line 1 column 13");
  EXPECT_EQ(read_json_text(R"({"header": "h"} )", header), "missing field `name` at line 1 column 15");
  EXPECT_EQ(read_json_text("[]", header),
            "invalid length 0, expected struct GlobalHeaderExtension with 2 elements at line 1 column 2");
  EXPECT_EQ(read_json_text(R"(["h"])", header),
            "invalid length 1, expected struct GlobalHeaderExtension with 2 elements at line 1 column 5");
  // Column 12 is the opening quote of "x": JSON text stops at the first surplus element and does
  // not count a length of 3.
  EXPECT_EQ(read_json_text(R"(["h", "n", "x"])", header), "trailing characters at line 1 column 12");
  EXPECT_EQ(read_json_text(R"(["h", "n"])", header), "ok");
  EXPECT_EQ(read_buffered("[h, n]", header), "ok");
  EXPECT_EQ(header.header, "h");
  EXPECT_EQ(header.name, "n");
}

}  // namespace
}  // namespace tolvane::openapi::conformance
