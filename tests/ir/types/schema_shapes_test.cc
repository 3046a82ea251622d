// Shape tests on schemas, the sole non-null variant, scalar kinds, reference chains and dedup_types.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

#include "ir/support/documents.h"
#include "ir/types/annotated_composition.h"
#include "ir/types/lowering_state.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/ref_chain_target.h"
#include "ir/types/scalar_parameter_kind.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {
namespace {

using testing::schema;

// Many of these shapes turn on whether a key is present, not on what it holds, so an empty list or
// object can change the answer.
TEST(SchemaShapes, EachPredicateOnItsEdges) {
  EXPECT_TRUE(is_null_only_schema(schema("{type: 'null', description: d}")));
  // Only the string spelling counts as null-only. A description beside it is harmless, but any
  // `items`, even an empty one, makes the schema more than null.
  EXPECT_FALSE(is_null_only_schema(schema("{type: ['null']}")));
  EXPECT_FALSE(is_null_only_schema(schema("{type: 'null', items: {}}")));
  // A map needs no `type`, and a type list may include null; what counts is an
  // additionalProperties that is not false.
  EXPECT_TRUE(is_map_schema(schema("{additionalProperties: true}")));
  EXPECT_TRUE(is_map_schema(schema("{type: [object, 'null'], additionalProperties: {type: string}}")));
  EXPECT_FALSE(is_map_schema(schema("{type: object, additionalProperties: false}")));
  // The two map rules part only where the additionalProperties schema box holds nothing.
  EXPECT_TRUE(is_open_map_schema(schema("{type: [object, 'null'], additionalProperties: {type: string}}")));
  openapi::Schema empty_box = schema("{type: object}");
  // Emplacing by index with no further argument picks the schema alternative and
  // default-constructs its box, so the key is present with no schema behind it. is_map_schema
  // looks only at the alternative, while is_open_map_schema also needs the schema.
  empty_box.additional_properties.emplace(std::in_place_index<openapi::kAdditionalPropertiesSchema>);
  EXPECT_TRUE(is_map_schema(empty_box));
  EXPECT_FALSE(is_open_map_schema(empty_box));
  // An additionalProperties of false still marks an object, though it makes no map. A bare object
  // must not have the key at all, which is why the same key turns is_bare_object_schema false
  // below.
  EXPECT_TRUE(is_object_schema(schema("{additionalProperties: false}")));
  EXPECT_FALSE(is_object_schema(schema("{}")));
  EXPECT_TRUE(is_bare_object_schema(schema("{type: object}")));
  EXPECT_FALSE(is_bare_object_schema(schema("{type: object, additionalProperties: false}")));
  EXPECT_TRUE(constrains_nothing_without_properties_key(schema("{description: anything}")));
  EXPECT_TRUE(constrains_nothing_without_properties_key(schema("{type: ['null']}")));
  // The string 'null' constrains the payload although the list form above does not, and an enum
  // constrains by being present even when it is empty.
  EXPECT_FALSE(constrains_nothing_without_properties_key(schema("{type: 'null'}")));
  EXPECT_FALSE(constrains_nothing_without_properties_key(schema("{enum: []}")));
  // The three levels of saying nothing: an empty `properties`, then a description, tell them apart.
  EXPECT_TRUE(constrains_nothing(schema("{properties: {}, description: d}")));
  EXPECT_FALSE(constrains_nothing(schema("{$ref: '#/x'}")));
  EXPECT_FALSE(constrains_nothing_without_properties_key(schema("{properties: {}}")));
  EXPECT_TRUE(is_blank_schema(schema("{type: ['null']}")));
  EXPECT_FALSE(is_blank_schema(schema("{description: d}")));
  EXPECT_FALSE(is_blank_schema(schema("{required: [a]}")));
  // Null in the type list is passed over, and the enum need only be present: the empty list is
  // enough.
  EXPECT_TRUE(is_integer_enum(schema("{type: [integer, 'null'], enum: []}")));
  // A composition without a type still counts as a free-form object; one declared property ends
  // that.
  EXPECT_TRUE(free_form_object_kind(schema("{oneOf: [{type: string}]}")));
  EXPECT_FALSE(free_form_object_kind(schema("{properties: {a: {}}, oneOf: [{type: string}]}")));
}

// Only annotations beside one bare inline composition make the allOf that composition; anything that constrains a
// payload besides keeps it an allOf.
TEST(SchemaShapes, AnnotatedComposition) {
  // The result is put together from several places: the anyOf from the second member, the
  // description from the first member that has one (so "first", not "second"), and `nullable` from
  // the outer schema.
  const std::optional<openapi::Schema> read = annotated_composition(
      schema("{nullable: true, allOf: [{title: t, description: first}, {anyOf: [{type: string}, {$ref: '#/x'}]}, "
             "{description: second, example: e}]}"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->any_of->size(), 2u);
  EXPECT_EQ(read->description, "first");
  EXPECT_EQ(read->nullable, true);
  // A description on the outer schema goes before those of the members.
  EXPECT_EQ(annotated_composition(schema("{description: own, allOf: [{description: m}, {oneOf: [{type: string}]}]}"))
                ->description,
            "own");
  // The reasons, in order: no composition, two of them, a reference, a typed member, a composition
  // that also has properties, a type or its own allOf, a member with `required`, and lastly an
  // outer schema with a type, properties or a oneOf.
  for (const std::string_view refused : {
           "{allOf: [{description: d}]}",
           "{allOf: [{anyOf: [{type: string}]}, {anyOf: [{type: integer}]}]}",
           "{allOf: [{description: d}, {$ref: '#/x'}]}",
           "{allOf: [{description: d}, {type: string}]}",
           "{allOf: [{description: d}, {anyOf: [{type: string}], properties: {a: {}}}]}",
           "{allOf: [{description: d}, {anyOf: [{type: string}], type: object}]}",
           "{allOf: [{description: d}, {anyOf: [{type: string}], allOf: [{}]}]}",
           "{allOf: [{required: [a]}, {anyOf: [{type: string}]}]}",
           "{type: object, allOf: [{description: d}, {anyOf: [{type: string}]}]}",
           "{properties: {a: {}}, allOf: [{description: d}, {anyOf: [{type: string}]}]}",
           "{oneOf: [{}], allOf: [{description: d}, {anyOf: [{type: string}]}]}",
       }) {
    EXPECT_FALSE(annotated_composition(schema(refused)).has_value()) << refused;
  }
}

TEST(SchemaShapes, SoleNonNullVariant) {
  const auto sole = [](std::string_view yaml) {
    // The schema is kept in a local because the result is a pointer that the next lines read; a
    // temporary would be gone by the end of its statement.
    const openapi::Schema s = schema(yaml);
    const openapi::Schema* member = sole_non_null_variant(s);
    return member == nullptr ? std::string("none") : std::string(member->description.value_or("?"));
  };
  // Exactly one non-null member must stand beside at least one null: A alone, A with B and null,
  // and two nulls all give none.
  EXPECT_EQ(sole("{anyOf: [{description: A}, {type: 'null'}]}"), "A");
  EXPECT_EQ(sole("{anyOf: [{description: A}, {description: B}, {type: 'null'}]}"), "none");
  EXPECT_EQ(sole("{anyOf: [{description: A}]}"), "none");
  EXPECT_EQ(sole("{anyOf: [{type: 'null'}, {type: 'null'}]}"), "none");
  // anyOf is read before oneOf; a string enum or a nested composition is no sole variant.
  EXPECT_EQ(sole("{oneOf: [{description: O}, {type: 'null'}], anyOf: [{description: A}, {type: 'null'}]}"), "A");
  EXPECT_EQ(sole("{anyOf: [{enum: [a], description: A}, {type: 'null'}]}"), "none");
  EXPECT_EQ(sole("{anyOf: [{oneOf: [{}], description: A}, {type: 'null'}]}"), "none");
}

TEST(SchemaShapes, ScalarParameterKind) {
  const auto kind = [](std::string_view yaml) {
    const auto result = scalar_parameter_kind(schema(yaml));
    // The result is a pair, written as the kind's name with "+" when its second part is true, so
    // each row below checks both parts.
    return result ? std::string(primitive_kind_name(result->first)) + (result->second ? "+" : "") : std::string("none");
  };
  // The format can outweigh the type: a number with format uint64 gives Int, while a plain number
  // gives Float. Format int32 is folded into Int but int64 keeps a kind of its own, and null in a
  // type list is skipped.
  EXPECT_EQ(kind("{type: string, format: uuid}"), "Str+");
  EXPECT_EQ(kind("{type: string, format: binary}"), "Bytes+");
  EXPECT_EQ(kind("{type: string, format: date}"), "Date");
  EXPECT_EQ(kind("{type: integer, format: int32}"), "Int");
  EXPECT_EQ(kind("{type: integer, format: int64}"), "Int64");
  EXPECT_EQ(kind("{type: number, format: uint64}"), "Int");
  EXPECT_EQ(kind("{type: number}"), "Float");
  EXPECT_EQ(kind("{type: ['null', boolean]}"), "Bool");
  EXPECT_EQ(kind("{type: object}"), "none");
  EXPECT_EQ(kind("{}"), "none");
}

TEST(SchemaShapes, DedupTypesKeepsTheLastOccurrence) {
  const TypeRef a = TypeRef::primitive(PrimitiveKind::Int);
  const TypeRef b = TypeRef::primitive(PrimitiveKind::Str);
  // From {Int, Str, Int} the first Int is dropped, so the order is that of the last occurrences:
  // Str, then Int. A caller that needs the order of first occurrences cannot use this.
  std::vector<TypeRef> got = dedup_types({a, b, a});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], b);
  EXPECT_EQ(got[1], a);
  // Int and Int64 are written alike but stay apart.
  EXPECT_EQ(dedup_types({a, TypeRef::primitive(PrimitiveKind::Int64)}).size(), 2u);
}

TEST(SchemaShapes, ReferenceChains) {
  // Loop refers to itself, Hop needs a second step to reach the object Pet, Name reaches the
  // nullable Text, and Kind is a plain string.
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.0
components:
  schemas:
    Loop: {$ref: '#/components/schemas/Loop'}
    Hop: {$ref: '#/components/schemas/Pet'}
    Pet: {type: object, properties: {a: {type: string}}}
    Name: {$ref: '#/components/schemas/Text'}
    Text: {type: string, nullable: true}
    Kind: {type: string}
)");
  const ComponentSchemas& components = document.components.schemas;
  const openapi::Schema to_hop = schema("{$ref: '#/components/schemas/Hop'}");
  // Addresses are compared, not contents: the walk goes through Hop to Pet and must return the
  // schema stored in the component map. The result is therefore valid only as long as that map, or
  // the starting schema, is.
  EXPECT_EQ(&resolve_ref_chain(to_hop, &components, {}), components.get("Pet"));
  const openapi::Schema to_loop = schema("{$ref: '#/components/schemas/Loop'}");
  // A cycle has no end to return, so the walk must stop and give back the very schema it was
  // started with.
  EXPECT_EQ(&resolve_ref_chain(to_loop, &components, {}), &to_loop);
  // A chain to a non-object comes back to the start unless a model of the last name exists.
  const openapi::Schema to_kind = schema("{$ref: '#/components/schemas/Kind'}");
  EXPECT_EQ(&resolve_ref_chain(to_kind, &components, {}), &to_kind);
  Model kind_model;
  // The name is the only field set, since the model is found by matching it with the last name of
  // the chain.
  kind_model.type_name = "Kind";
  const std::vector<TypeDefinition> models = {kind_model};
  EXPECT_EQ(&resolve_ref_chain(to_kind, &components, models), components.get("Kind"));
  // Without a component map there is nothing to look the name up in, so the matching model does
  // not help and the start comes back.
  EXPECT_EQ(&resolve_ref_chain(to_kind, nullptr, models), &to_kind);

  // The memo gives the walk's answers, a cycle's included.
  openapi::RefChainMemo memo(components);
  // Three passes: without a memo, with a fresh one, and with the same one again, so answers stored
  // by the second pass are asked for in the third. The cast gives the braced list one element
  // type, which a bare nullptr beside pointers would not.
  for (openapi::RefChainMemo* chains : {static_cast<openapi::RefChainMemo*>(nullptr), &memo, &memo}) {
    EXPECT_TRUE(ref_chain_is_nullable(schema("{$ref: '#/components/schemas/Name'}"), components, chains));
    EXPECT_FALSE(ref_chain_is_nullable(to_loop, components, chains));
    // This schema has no reference and so no chain to follow; its own `nullable` does not count
    // here.
    EXPECT_FALSE(ref_chain_is_nullable(schema("{nullable: true}"), components, chains));
  }
  // Only the last segment is looked up, so the full pointer and the bare name find the same
  // component. An unknown name or a null map gives a null pointer.
  EXPECT_EQ(openapi::component_by_last_segment(&components, "#/components/schemas/Pet"), components.get("Pet"));
  EXPECT_EQ(openapi::component_by_last_segment(&components, "Pet"), components.get("Pet"));
  EXPECT_EQ(openapi::component_by_last_segment(&components, "#/components/schemas/Nope"), nullptr);
  EXPECT_EQ(openapi::component_by_last_segment(nullptr, "#/components/schemas/Pet"), nullptr);
}

// The Optional follows the `nullable` of the schema passed in, and the name comes from the
// pointer's last segment, "pet" becoming "Pet". No component map is passed, so the target's own
// null plays no part.
TEST(SchemaShapes, NamedOrOptional) {
  EXPECT_EQ(debug_text(named_or_optional(schema("{nullable: true}"), "#/components/schemas/pet")),
            "Optional[Named(Pet)]");
  EXPECT_EQ(debug_text(named_or_optional(schema("{}"), "#/components/schemas/pet")), "Named(Pet)");
}

}  // namespace
}  // namespace tolvane::ir
