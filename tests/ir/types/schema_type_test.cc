// The type expression of a schema, the constructors of type expressions, and the schema facts they use.
#include "ir/types/schema_type.h"

#include <gtest/gtest.h>

#include "document_refusals/raw/document_value.h"
#include "ir/types/type_definition.h"
#include "ir/types/lowering_state.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/read/schema_value_readers.h"

namespace tolvane::ir {
namespace {

// Both ways of failing are recorded with ADD_FAILURE and neither ends the test: the caller still
// gets a Schema, holding whatever was read by then, and compares that. A table row with broken
// YAML therefore shows its parse error and does not keep later rows from running.
openapi::Schema schema(std::string_view yaml) {
  base::Result<json::Value, openapi::ReadError> value = document_refusals::parse_document_value(yaml);
  if (!value) ADD_FAILURE() << value.error().text();
  openapi::Schema out;
  if (value && openapi::read_maybe_schema_from_value(*value, out).failed()) ADD_FAILURE() << yaml;
  return out;
}

// No component map is handed to lower_schema_type, so a reference is lowered from its pointer text
// alone: pet_store becomes Named(PetStore) with no such component anywhere. Null is mostly dropped
// at the top level and kept one level down: {type: [string, 'null']} gives Str, while a nullable
// integer as array items gives List[Optional[Int]].
TEST(LowerSchemaType, EverySchemaShapeGivesItsType) {
  struct Case {
    const char* schema;
    const char* type;
  };
  // Neighbouring rows often differ in one detail and mark where one rule gives way to the next. A
  // closed object without properties is still Dict[Str, Any], but an empty properties map beside
  // it makes the result Any. A null member of a oneOf wraps a single remaining member, as in
  // Optional[Named(A)], and vanishes beside two, as in Union[Int, Str].
  const Case cases[] = {
      // References.
      {"{$ref: '#/components/schemas/pet_store'}", "Named(PetStore)"},
      {"{$ref: '#/components/schemas/Pet/properties/owner/items'}", "Named(PetOwnerItem)"},
      {"{$ref: '#/components/schemas/Pet/allOf/0/properties/x'}", "Named(PetX)"},
      {"{$ref: '#/components/schemas/Pet/allOf/0'}", "Any"},
      {"{$ref: '#/components/schemas/Pet/additionalProperties'}", "Any"},
      {"{$ref: '#/components/schemas/Pet/properties'}", "Any"},
      {"{$ref: '#/definitions/Pet'}", "Any"},
      {"{$ref: '#/components/schemas/Pet', type: string}", "Named(Pet)"},
      {"{allOf: [{$ref: '#/definitions/Pet'}]}", "Named(Pet)"},
      // Enumerations.
      {"{type: string, enum: [a, b]}", "Union[Literal['a', 'b'], Any]"},
      {"{type: integer, enum: [1, 2]}", "Int"},
      {"{enum: [1, 2]}", "Int"},
      {"{enum: [1, 2.5, null]}", "Optional[Float]"},
      {"{enum: [true]}", "Bool"},
      {"{const: -2}", "Int"},
      {"{const: x}", "Union[Literal['x'], Any]"},
      {"{type: [string, 'null'], enum: [a, null]}", "Union[Literal['a'], Any]"},
      // Compositions.
      {"{oneOf: [{$ref: '#/components/schemas/A'}]}", "Union[Named(A)]"},
      {"{oneOf: [{$ref: '#/components/schemas/A'}, {type: 'null'}]}", "Optional[Named(A)]"},
      {"{oneOf: [{type: 'null'}]}", "Any"},
      {"{anyOf: [{type: string}, {type: string}]}", "Union[Str]"},
      {"{oneOf: [{type: integer}, {type: string}, {type: 'null'}]}", "Union[Int, Str]"},
      {"{additionalProperties: {type: integer}, oneOf: [{type: string}]}", "Dict[Str, Int]"},
      // Objects and maps.
      {"{type: object}", "Dict[Str, Any]"},
      {"{type: object, additionalProperties: false}", "Dict[Str, Any]"},
      {"{type: object, additionalProperties: false, properties: {}}", "Any"},
      {"{type: object, properties: {a: {type: string}}}", "Any"},
      {"{type: object, additionalProperties: {type: integer}}", "Dict[Str, Int]"},
      {"{type: object, nullable: true, additionalProperties: {type: integer}}", "Dict[Str, Optional[Int]]"},
      {"{additionalProperties: {additionalProperties: true}}", "Dict[Str, Any]"},
      {"{additionalProperties: true}", "Dict[Str, Any]"},
      // Scalars.
      {"{type: [string, 'null']}", "Str"},
      {"{type: 'null'}", "Any"},
      {"{type: ['null']}", "Any"},
      {"{type: ['null'], enum: [a, 1]}", "Any"},
      {"{type: string, format: date}", "Date"},
      {"{type: string, format: date-time}", "DateTime"},
      {"{type: string, format: binary}", "Bytes"},
      {"{type: string, format: json-string}", "Any"},
      {"{type: number, format: uint64}", "Int"},
      {"{type: number, format: int64}", "Int64"},
      {"{type: number, format: double}", "Float"},
      {"{type: integer, format: uint64}", "Int"},
      {"{type: integer, format: int64}", "Int64"},
      {"{type: boolean, x-tolvane-type: 'literal<true>', x-vorn-type: 'literal<false>'}", "BoolLiteral(true)"},
      {"{type: boolean, x-vorn-type: 'literal<false>'}", "BoolLiteral(false)"},
      {"{type: boolean, x-tolvane-type: other, x-vorn-type: 'literal<true>'}", "Bool"},
      {"{type: Object}", "Any"},
      // Arrays.
      {"{type: array}", "List[Any]"},
      {"{type: array, items: {type: 'null'}}", "List[Optional[Any]]"},
      {"{type: array, items: {nullable: true}}", "List[Optional[Any]]"},
      {"{type: array, items: {description: anything}}", "List[Any]"},
      {"{type: array, items: {type: integer, nullable: true}}", "List[Optional[Int]]"},
      {"{type: array, items: {type: [integer, string]}}", "List[Int]"},
      // Malformed and unconstrained.
      {"5", "Optional[Any]"},
      {"{}", "Any"},
      {"{const: null}", "Any"},
  };
  for (const Case& c : cases) EXPECT_EQ(debug_text(lower_schema_type(schema(c.schema))), c.type) << c.schema;
}

// Within components/schemas the end of the path decides: a path ending in items has a name even
// below oneOf/1, while one ending in oneOf, its index, properties or not has none. Under another
// root the expected answer is false despite such an ending, as with definitions.
TEST(IsAnonymousComponentPath, PlacesWithoutATypeNameOfTheirOwn) {
  EXPECT_FALSE(openapi::is_anonymous_component_path("#/components/schemas/Pet"));
  EXPECT_FALSE(openapi::is_anonymous_component_path("#/components/schemas/Pet/items"));
  EXPECT_FALSE(openapi::is_anonymous_component_path("#/components/schemas/Pet/properties/a/items"));
  EXPECT_FALSE(openapi::is_anonymous_component_path("#/components/schemas/Pet/oneOf/1/items"));
  EXPECT_TRUE(openapi::is_anonymous_component_path("#/components/schemas/Pet/oneOf/1"));
  EXPECT_TRUE(openapi::is_anonymous_component_path("#/components/schemas/Pet/oneOf"));
  EXPECT_TRUE(openapi::is_anonymous_component_path("#/components/schemas/Pet/properties"));
  EXPECT_TRUE(openapi::is_anonymous_component_path("#/components/schemas/Pet/not"));
  EXPECT_FALSE(openapi::is_anonymous_component_path("#/definitions/Pet/not"));
}

TEST(TypeConstructors, MakeOptionalListOfAndAliases) {
  const TypeRef any = TypeRef::primitive(PrimitiveKind::Any);
  const TypeRef str = TypeRef::primitive(PrimitiveKind::Str);
  const TypeRef integer = TypeRef::primitive(PrimitiveKind::Int);
  EXPECT_EQ(make_optional(any), any);
  EXPECT_EQ(make_optional(TypeRef::optional(str)), TypeRef::optional(str));
  // For a union the wrapper goes on the last member and not around the union, so Union[Int, Str]
  // becomes Union[Int, Optional[Str]].
  EXPECT_EQ(debug_text(make_optional(TypeRef::union_of({integer, str}))), "Union[Int, Optional[Str]]");
  // A last member that is already optional is wrapped again; only an optional at the outermost
  // level is left as it is.
  EXPECT_EQ(debug_text(make_optional(TypeRef::union_of({integer, TypeRef::optional(str)}))),
            "Union[Int, Optional[Optional[Str]]]");
  // There is no last member to wrap here, so the empty union itself is wrapped.
  EXPECT_EQ(debug_text(make_optional(TypeRef::union_of({}))), "Optional[Union[]]");
  EXPECT_EQ(debug_text(list_of(TypeRef::dict(str, integer))), "List[Dict[Str, Int]]");
  // Written alike, but different types: a union keeps both.
  EXPECT_NE(TypeRef::primitive(PrimitiveKind::Int64), integer);
  // Copies are deep.
  TypeRef nested = TypeRef::list(TypeRef::optional(str));
  // The copy has to be taken before the next line changes nested. If the two shared their inner
  // type, the copy would then print List[Int].
  const TypeRef copy = nested;
  std::get<ListType>(nested.value()).inner = Boxed<TypeRef>(integer);
  EXPECT_EQ(debug_text(copy), "List[Optional[Str]]");

  const ComponentSchemas schemas;
  LoweringState state(schemas);
  push_alias(state, "Id", "id", str, std::nullopt);
  // The same name is pushed again with another target. Both entries stay, in call order:
  // push_alias neither replaces nor skips a name that is already there.
  push_alias(state, "Id", "id", integer, "docs");
  // ASSERT stops the test if the count is off, because the lines below index element 1 and could
  // read past the end.
  ASSERT_EQ(state.definitions.size(), 2u);
  EXPECT_EQ(std::get<Alias>(state.definitions[1]).target, integer);
  EXPECT_EQ(std::get<Alias>(state.definitions[1]).docstring, "docs");
  // The states an operation's steps build into share its component schemas and one merge memo.
  OperationLoweringContext context;
  // This is set before scoped_state is called, as the state takes its pointer from the context.
  // The check below compares addresses, so a copy of the map would fail it.
  context.component_schemas = &schemas;
  const LoweringState first = scoped_state(context);
  EXPECT_EQ(first.component_schemas, &schemas);
  EXPECT_EQ(scoped_state(context).merge_memo, first.merge_memo);
}

}  // namespace
}  // namespace tolvane::ir
