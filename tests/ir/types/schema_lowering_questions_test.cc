// The questions the type, parameter and request-body lowerings share: optional and map-value types, component
// pointers, reference steps, the description of an allOf, union variants.
#include <gtest/gtest.h>

#include "ir/support/documents.h"
#include "ir/types/all_of_description.h"
#include "ir/types/lowering_state.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/schema_type.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {
namespace {

using testing::schema;

// Each map level makes its value Optional although no schema here says nullable. The outermost
// Dict is not wrapped, and a schema that is no map, such as the plain string, is lowered without
// an Optional.
TEST(SchemaLoweringQuestions, MapsOfMapsGetOptionalValuesAtEveryLevel) {
  EXPECT_EQ(debug_text(lower_map_value(schema(
                "{type: object, additionalProperties: {type: object, additionalProperties: {type: string}}}"))),
            "Dict[Str, Optional[Dict[Str, Optional[Str]]]]");
  EXPECT_EQ(debug_text(lower_map_value(schema("{type: object, additionalProperties: {type: integer}}"))),
            "Dict[Str, Optional[Int]]");
  EXPECT_EQ(debug_text(lower_map_value(schema("{type: string}"))), "Str");
}

// The null may stand on the schema itself or on the component that a reference leads to; these
// lowerings differ in what they need to see the second.
TEST(SchemaLoweringQuestions, OptionalWhenNullable) {
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.0
components:
  schemas:
    Maybe: {type: string, nullable: true}
)");
  // The reference carries no `nullable` of its own, so an Optional around it can come only from
  // following it to Maybe.
  const openapi::Schema to_maybe = schema("{$ref: '#/components/schemas/Maybe'}");
  EXPECT_EQ(debug_text(lower_nullable_schema(schema("{type: string, nullable: true}"))), "Optional[Str]");
  EXPECT_EQ(debug_text(lower_with_nullable(to_maybe, document.components.schemas, nullptr)), "Optional[Named(Maybe)]");
  // Without a component map the reference cannot be followed, so the bare name is the answer; the
  // next call passes the map and finds the null.
  EXPECT_EQ(debug_text(lower_optional_via_refs(nullptr, to_maybe, nullptr)), "Named(Maybe)");
  EXPECT_EQ(debug_text(lower_optional_via_refs(&document.components.schemas, to_maybe, nullptr)),
            "Optional[Named(Maybe)]");
}

TEST(SchemaLoweringQuestions, ComponentPointers) {
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.0
components:
  schemas:
    Pet:
      properties:
        tags: {type: array, items: {description: the tag}}
      allOf:
        - {description: first}
      additionalProperties: {description: extra}
)");
  const ComponentSchemas& components = document.components.schemas;
  // A pointer that leads nowhere reads "none" and a schema without a description reads "?", so a
  // wrong but existing target cannot pass for a missing one.
  const auto description = [&](std::string_view reference) {
    const openapi::Schema* found = openapi::resolve_undecoded_component_pointer(components, reference);
    return found == nullptr ? std::string("none") : found->description.value_or("?");
  };
  EXPECT_EQ(description("#/components/schemas/Pet/properties/tags/items"), "the tag");
  EXPECT_EQ(description("#/components/schemas/Pet/allOf/0"), "first");
  // An index may carry a leading plus, so "+0" finds the same member as "0". A minus, a lone plus,
  // letters and a number too large for 64 bits all find nothing.
  EXPECT_EQ(description("#/components/schemas/Pet/allOf/+0"), "first");
  // Each of these must give a null pointer and no failure. ".../Pet/properties" stops at the map
  // of properties, which is not itself a schema, and "allOf/1" is one past the only member.
  for (const char* missing : {"#/components/schemas/Pet/allOf/-1", "#/components/schemas/Pet/allOf/x",
                              "#/components/schemas/Pet/allOf/1", "#/components/schemas/Pet/allOf/+",
                              "#/components/schemas/Pet/allOf/99999999999999999999999",
                              "#/components/schemas/Pet/oneOf/0", "#/components/schemas/Pet/properties/nope",
                              "#/components/schemas/Pet/properties", "#/components/schemas/Nope",
                              "#/components/schemas/Pet/other", "#/definitions/Pet"}) {
    EXPECT_EQ(description(missing), "none") << missing;
  }
  // The lowering's reading takes no additionalProperties step, where the decoded walk does.
  EXPECT_EQ(description("#/components/schemas/Pet/additionalProperties"), "none");
  // The result is compared with null first because the next line reads through it; the pointer
  // leads into `components`, which `document` owns.
  const openapi::Schema* extra =
      openapi::resolve_component_subschema(components, "#/components/schemas/Pet/additionalProperties");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->description, "extra");
  // These two questions are answered from the reference text alone: Pet has no items, yet the
  // first is true. A step below the component name is needed to point into it, and a composition
  // keyword counts as a step only with an index after it.
  EXPECT_TRUE(openapi::ref_points_into_component("#/components/schemas/Pet/items"));
  EXPECT_FALSE(openapi::ref_points_into_component("#/components/schemas/Pet"));
  EXPECT_TRUE(openapi::ref_has_composition_step("#/components/schemas/Pet/allOf/0"));
  EXPECT_FALSE(openapi::ref_has_composition_step("#/components/schemas/Pet/allOf"));
}

// A description written in an allOf member wins over the one behind a reference. The referenced
// one is used only when nothing else adds to the schema: an empty member lets "The base." through,
// while `type: object` or properties beside the allOf give none. A reference to a component that
// does not exist also gives none.
TEST(SchemaLoweringQuestions, AllOfDescription) {
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.0
components:
  schemas:
    Base: {type: object, description: The base.}
)");
  const ComponentSchemas& components = document.components.schemas;
  const auto described = [&](std::string_view yaml) {
    // Passing no description makes the answer come from the allOf; the last check passes one and
    // gets it back unchanged.
    return all_of_description(std::nullopt, schema(yaml), components).value_or("none");
  };
  EXPECT_EQ(described("{allOf: [{$ref: '#/components/schemas/Base'}, {description: Local.}]}"), "Local.");
  EXPECT_EQ(described("{allOf: [{$ref: '#/components/schemas/Base'}, {}]}"), "The base.");
  EXPECT_EQ(described("{allOf: [{$ref: '#/components/schemas/Gone'}]}"), "none");
  EXPECT_EQ(described("{allOf: [{$ref: '#/components/schemas/Base'}, {type: object}]}"), "none");
  EXPECT_EQ(described("{properties: {a: {}}, allOf: [{$ref: '#/components/schemas/Base'}]}"), "none");
  EXPECT_EQ(all_of_description(std::string("Given."), schema("{}"), components), "Given.");
}

TEST(SchemaLoweringQuestions, SmallDecisions) {
  // When a reference is given it decides alone: the string schema beside it is ignored, and the
  // last segment "pet" becomes the type name "Pet".
  EXPECT_EQ(debug_text(ref_or_lower(std::string("#/components/schemas/pet"), schema("{type: string}"))),
            "Named(Pet)");
  EXPECT_EQ(debug_text(ref_or_lower(std::nullopt, schema("{type: string}"))), "Str");
  // The null member is set aside and the one left must be a primitive, so integer qualifies and
  // object does not.
  EXPECT_NE(sole_primitive_variant(schema("{anyOf: [{type: integer}, {type: 'null'}]}")), nullptr);
  EXPECT_EQ(sole_primitive_variant(schema("{anyOf: [{type: object}, {type: 'null'}]}")), nullptr);
  // True here because no variant fixes a value for `kind`: one only types it as a string and the
  // other does not have it. A single `const` in one variant is enough for false, and so is a
  // variant that is a reference.
  EXPECT_TRUE(discriminator_lacks_values(
      schema("{discriminator: {propertyName: kind}, oneOf: [{properties: {kind: {type: string}}}, "
             "{properties: {a: {}}}]}")));
  EXPECT_FALSE(discriminator_lacks_values(
      schema("{discriminator: {propertyName: kind}, oneOf: [{properties: {kind: {const: a}}}, "
             "{properties: {a: {}}}]}")));
  EXPECT_FALSE(discriminator_lacks_values(
      schema("{discriminator: {propertyName: kind}, oneOf: [{$ref: '#/x'}, {properties: {a: {}}}]}")));
  // The two spellings of null are not equal: of the three members two are kept, because `type:
  // ['null']` counts as a non-null member while `type: 'null'` is dropped.
  const openapi::Schema members = schema("{oneOf: [{type: 'null'}, {type: string}, {type: ['null']}]}");
  EXPECT_EQ(non_null_members(*members.one_of).size(), 2u);
  EXPECT_TRUE(has_null_variant(*members.one_of));
  // The list form holding only null says nothing about the payload and is blank. The string form
  // counts as a type, and an empty `properties` key counts by being present.
  EXPECT_TRUE(is_blank_schema(schema("{type: ['null']}")));
  EXPECT_FALSE(is_blank_schema(schema("{type: 'null'}")));
  EXPECT_FALSE(is_blank_schema(schema("{properties: {}}")));
}

}  // namespace
}  // namespace tolvane::ir
