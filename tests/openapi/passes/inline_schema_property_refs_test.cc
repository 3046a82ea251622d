// Property-reference inlining stays bounded when the copies of a document's references multiply.
#include "openapi/passes/inline_schema_property_refs.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "openapi/load/document_readers.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {
namespace {

// Checks that replacing property references by copies ends at a limit when the copies multiply,
// and finishes when they are few. The test writes a document as YAML, reads it, inlines it in
// place and looks at the status and at the resulting document. This counter walks the schemas in
// the document, so partial work left after a refusal can be measured.
std::size_t count_schemas(OpenApi& document) {
  std::size_t count = 0;
  walk_every_schema(document, [&](Schema&, const SchemaEdge&) { ++count; });
  return count;
}

TEST(InlineSchemaPropertyRefs, MultiplyingCopiesAreRefused) {
  // Every level refers twice to the next one, so full expansion would copy 2^40 schemas.
  std::string text = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\ncomponents:\n  schemas:\n";
  // The document itself is small: 40 components of four schemas each plus two for `C40`, 162 in
  // all, which the allowance of 200 in the size check covers.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "{$ref: '#/components/schemas/C" + std::to_string(i + 1) + "/properties/v'}";
    text += "    C" + std::to_string(i) + ": {properties: {v: {properties: {p: " + next + ", q: " + next + "}}}}\n";
  }
  // Ends the chain, so there is no cycle; only the doubling makes expansion too large.
  text += "    C40: {properties: {v: {type: string}}}\n";
  cli::Result<OpenApi, ReadError> read = read_openapi_yaml(text);
  ASSERT_TRUE(read.ok()) << read.error().text();
  OpenApi document = std::move(read).value();

  // The chain is 40 references deep, below 64, so the copy limit is the one that stops it.
  cli::Status status =
      inline_schema_property_refs(document, "api.yaml", {.max_depth = 64, .max_copied_schemas = 10'000});
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(cli::error_message(status.error()),
            "invalid OpenAPI document api.yaml: references into component schemas nest more than 64 deep or expand "
            "into more than 10000 copied schemas; tolvane does not expand them further");
  // The copies stopped at the limit.
  EXPECT_LE(count_schemas(document), std::size_t{10'000} + 200);

  // A short chain expands fully.
  cli::Result<OpenApi, ReadError> small = read_openapi_yaml(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\ncomponents:\n  schemas:\n"
      "    A: {properties: {v: {properties: {p: {$ref: '#/components/schemas/B/properties/v'}}}}}\n"
      "    B: {properties: {v: {type: string}}}\n");
  ASSERT_TRUE(small.ok());
  ASSERT_TRUE(inline_schema_property_refs(*small, "api.yaml", {.max_depth = 64, .max_copied_schemas = 10'000}).ok());
  // Inlining changed the document in place: `p` now holds the string schema from `B`.
  const Schema& p = *small->components.schemas.get("A")->properties.values.get("v")->properties.values.get("p");
  EXPECT_EQ(p.ty, TypeField(std::string("string")));
  EXPECT_FALSE(p.reference.has_value());
}

}  // namespace
}  // namespace tolvane::openapi
