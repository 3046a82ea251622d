// Inline schemas parted from the types whose names they form: each name that lowering wrote only once finds its
// own inline schemas, and only those, however many such names the document has.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ir/api/lowering.h"
#include "ir/api/type_twins.h"
#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

TEST(TypeTwins, EachNameWrittenOnceGetsItsOwnInlineSchemasApart) {
  openapi::OpenApi document = testing::document(R"(openapi: 3.0.3
info: {title: T, version: '1'}
paths: {}
components:
  schemas:
    Pet:
      type: object
      properties:
        owner: {type: object, properties: {name: {type: string}}}
        tag_info: {type: object, properties: {a: {type: integer}}}
    Shop:
      type: object
      properties:
        owner: {type: object, properties: {id: {type: integer}}}
    PetTag:
      type: object
      properties:
        info: {type: object, properties: {c: {type: boolean}}}
    ShopOwner: {type: object, properties: {x: {type: string}}}
    PetOwner: {type: object, properties: {y: {type: string}}}
)");
  const LoweredApi api = lower_document(document, LoweringOptions{});
  std::set<std::pair<std::string, std::string>> parted;
  for (PartedTwin& twin : part_type_twins(document, api)) parted.emplace(twin.place, twin.name);
  const std::set<std::pair<std::string, std::string>> expected = {
      {"components/schemas/Pet/properties/owner", "PetOwnerInline"},
      {"components/schemas/Shop/properties/owner", "ShopOwnerInline"},
      // Of inline schemas alone, the first keeps the name.
      {"components/schemas/PetTag/properties/info", "PetTagInfoInline"},
  };
  EXPECT_EQ(parted, expected);
  EXPECT_TRUE(document.components.schemas.contains("PetOwnerInline"));
  EXPECT_TRUE(document.components.schemas.contains("PetTagInfoInline"));
}

}  // namespace
}  // namespace tolvane::ir
