// The questions asked of a schema alone: type words, string enum values, null marks, the object-model shape,
// reference type names and JSON media types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/query/media_types.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::yaml_schema;

// A reference under components/schemas is named from its segments: the component key, then each
// property name, with `Item` for each `items`. `properties`, `additionalProperties`, `allOf` and
// its index add nothing, so Pet/properties/owner/items gives Pet + Owner + Item.
TEST(SchemaRefTypeName, SegmentsAndOtherReferences) {
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet"), "Pet");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet/properties/owner/items"), "PetOwnerItem");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet/allOf/0/properties/x"), "PetX");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet/items/items"), "PetItemItem");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet/properties"), "Pet");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/Pet/additionalProperties"), "Pet");
  // Outside components/schemas just the last segment makes the name. A trailing slash leaves that
  // segment empty, and the name with it.
  EXPECT_EQ(schema_ref_type_name("#/components/responses/not_found"), "NotFound");
  EXPECT_EQ(schema_ref_type_name("other.yaml#/defs/pet_owner"), "PetOwner");
  EXPECT_EQ(schema_ref_type_name("pet"), "Pet");
  EXPECT_EQ(schema_ref_type_name("#/x/"), "");
}

// The segments are decoded, so a reference names the type its component's key gives.
TEST(SchemaRefTypeName, DecodesEscapedSegments) {
  // Decoding comes before casing: `a~1b` becomes `a/b`, and the slash then parts two words, A and
  // B.
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/a~1b"), "AB");
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/a~0b/properties/c~1d"), "ABCD");
  // `~01` decodes to `~1` and no further. Decoded twice it would become a slash, and the 1 would
  // be lost from the name.
  EXPECT_EQ(schema_ref_type_name("#/components/schemas/a~01"), "A1");
}

TEST(IsJsonMediaType, Table) {
  // Parameters after the semicolon and outer spaces don't count against a match.
  for (const char* json : {"application/json; charset=utf-8", " application/json ", "application/problem+json",
                           "application/x-ndjson", "text/ndjson", "application/vnd.api.json"}) {
    EXPECT_TRUE(is_json_media_type(json)) << json;
  }
  // The match is case-sensitive, and a `json` subtype under `text/` is not enough although
  // `text/ndjson` is.
  for (const char* other : {"text/json", "application/xml", "json", "APPLICATION/JSON"}) {
    EXPECT_FALSE(is_json_media_type(other)) << other;
  }
}

TEST(TypeWords, PrimitiveAndContainer) {
  for (const char* word : {"string", "number", "integer", "boolean"}) {
    EXPECT_TRUE(is_primitive_type_word(word)) << word;
    EXPECT_FALSE(is_container_type_word(word)) << word;
  }
  for (const char* word : {"array", "object"}) {
    EXPECT_FALSE(is_primitive_type_word(word)) << word;
    EXPECT_TRUE(is_container_type_word(word)) << word;
  }
  // "null" and unknown or miscased words are neither.
  for (const char* word : {"null", "file", "String", ""}) {
    EXPECT_FALSE(is_primitive_type_word(word)) << word;
    EXPECT_FALSE(is_container_type_word(word)) << word;
  }
}

TEST(StringEnumValues, Table) {
  using Texts = std::vector<std::string>;
  // Null members are dropped when the type says string; without a type, as in the next row, one
  // null rejects the whole list.
  EXPECT_EQ(string_enum_values(yaml_schema("{type: string, enum: [a, null, b]}")), (Texts{"a", "b"}));
  EXPECT_EQ(string_enum_values(yaml_schema("{enum: [a, null, b]}")), std::nullopt);
  EXPECT_EQ(string_enum_values(yaml_schema("{type: string, enum: [1, a]}")), std::nullopt);
  // A `const` counts as an enum of one value, and `null` beside `string` in the type list does not
  // get in the way.
  EXPECT_EQ(string_enum_values(yaml_schema("{type: ['null', string], const: x}")), (Texts{"x"}));
  EXPECT_EQ(string_enum_values(yaml_schema("{type: integer, enum: [a]}")), std::nullopt);
  // An `enum` that is present decides, even when empty, so the `const` beside it is not used as a
  // fallback.
  EXPECT_EQ(string_enum_values(yaml_schema("{type: string, enum: [], const: x}")), std::nullopt);
  EXPECT_EQ(string_enum_values(yaml_schema("{enum: [a, a]}")), (Texts{"a", "a"}));
  EXPECT_EQ(string_enum_values(yaml_schema("{type: string}")), std::nullopt);
}

TEST(NullPredicates, TypeAbsentOrOnlyNull) {
  EXPECT_TRUE(type_absent_or_only_null(yaml_schema("{description: d}")));
  EXPECT_TRUE(type_absent_or_only_null(yaml_schema("{type: []}")));
  EXPECT_TRUE(type_absent_or_only_null(yaml_schema("{type: ['null', 'null']}")));
  // The single word 'null' is a stated type, while a list holding nothing but 'null' counts as no
  // type.
  EXPECT_FALSE(type_absent_or_only_null(yaml_schema("{type: 'null'}")));
  EXPECT_FALSE(type_absent_or_only_null(yaml_schema("{type: ['null', string]}")));
}

TEST(NullPredicates, DeclaresNullAndNullable) {
  struct Case {
    const char* schema;
    bool declares;
    bool nullable;
  };
  // The two answers differ on purpose in some rows. A lone type word 'null' is nullable but
  // declares nothing, and `nullable` beside a `$ref` is declared but does not make the schema
  // nullable. A union counts only through a branch that is itself of type 'null', and not when the
  // schema also has `additionalProperties`; a 'null' in the schema's own type list still counts
  // there.
  const std::vector<Case> cases = {
      {"{type: [string, 'null']}", true, true},
      {"{type: 'null'}", false, true},
      {"{type: ['null']}", true, true},
      {"{oneOf: [{type: 'null'}, {type: string}]}", true, true},
      {"{oneOf: [{type: [string, 'null']}]}", false, false},
      {"{type: object, additionalProperties: true, nullable: true}", true, true},
      {"{type: object, additionalProperties: true, anyOf: [{type: 'null'}]}", false, false},
      {"{additionalProperties: {type: string}, oneOf: [{type: 'null'}]}", false, false},
      {"{type: ['null'], additionalProperties: true, oneOf: [{type: 'null'}]}", true, true},
      {"{$ref: '#/components/schemas/A', nullable: true}", true, false},
      {"{allOf: [{$ref: '#/components/schemas/A'}, {nullable: true}]}", false, true},
      {"{allOf: [{nullable: true, properties: {a: {}}}]}", false, false},
      {"{oneOf: []}", false, false},
  };
  for (const Case& c : cases) {
    const Schema schema = yaml_schema(c.schema);
    EXPECT_EQ(schema_declares_null(schema), c.declares) << c.schema;
    EXPECT_EQ(schema_is_nullable(schema), c.nullable) << c.schema;
  }
  Schema marked = yaml_schema("{$ref: '#/components/schemas/A', nullable: true}");
  // The same schema gives false in the table above; this flag alone turns the answer to true.
  marked.reference_nullable = true;
  EXPECT_TRUE(schema_is_nullable(marked));
}

TEST(ObjectModel, Table) {
  struct Case {
    const char* schema;
    bool model;
  };
  // Empty `properties` make a model only with `type: object` or with `additionalProperties:
  // false`, and `additionalProperties: true` undoes it. `allOf` counts by being present, even when
  // empty, while a `$ref` rules a model out whatever stands beside it.
  const std::vector<Case> cases = {
      {"{type: object}", false},
      {"{type: object, properties: {}}", true},
      {"{type: object, properties: {}, additionalProperties: true}", false},
      {"{properties: {}, additionalProperties: false}", true},
      {"{properties: {}}", false},
      {"{type: array, properties: {a: {}}}", true},
      {"{type: string, properties: {a: {}}}", false},
      {"{allOf: []}", true},
      {"{$ref: '#/x', properties: {a: {}}}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(schema_is_object_model(yaml_schema(c.schema)), c.model) << c.schema;
}

}  // namespace
}  // namespace tolvane::openapi
