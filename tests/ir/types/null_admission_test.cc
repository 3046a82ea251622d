// Where a schema admits null however it is written, and the types made to take None where it does.
#include "ir/types/null_admission.h"

#include <gtest/gtest.h>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

using testing::schema;

// One branch of anyOf or oneOf that admits null is enough, at any depth. An allOf needs every
// member to let null through: a member without a type, even one with `nullable: false`, does not
// stop it, but a plain `type: string` does.
TEST(NullAdmission, EveryWayOfWritingNullIsSeen) {
  const struct Case {
    const char* schema;
    bool admits;
  } cases[] = {
      {"{type: object, nullable: true}", true},
      {"{type: [object, 'null']}", true},
      {"{type: 'null'}", true},
      {"{anyOf: [{type: string}, {type: object, nullable: true}]}", true},
      {"{oneOf: [{type: string}, {anyOf: [{type: integer}, {type: 'null'}]}]}", true},
      {"{allOf: [{type: string, nullable: true}, {description: d}]}", true},
      {"{allOf: [{type: string, nullable: true}, {nullable: false}]}", true},
      // One allOf member that takes only strings rules null out.
      {"{allOf: [{type: string, nullable: true}, {type: string}]}", false},
      {"{anyOf: [{type: string}, {type: integer}]}", false},
      {"{type: string}", false},
      // A reference is judged where it is followed.
      {"{$ref: '#/components/schemas/A', nullable: true}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(inline_schema_admits_null(schema(c.schema)), c.admits) << c.schema;
}

// admit_null_within changes only what lies inside the type and leaves the null of the whole to its
// caller; admit_null handles both.
TEST(NullAdmission, ItemsAndValuesTakeNoneAtEveryDepthAndTheWholeOnlyWhenAsked) {
  const TypeRef item = TypeRef::named("Item");
  // Only the innermost items are nullable, so the schema and the type must be walked in step
  // through two list levels before the Optional is placed.
  const openapi::Schema items = schema("{type: array, items: {type: array, items: {type: object, nullable: true}}}");
  EXPECT_EQ(debug_text(admit_null_within(items, TypeRef::list(TypeRef::list(item)), {})),
            "List[List[Optional[Named(Item)]]]");
  // Both the map and its values admit null here, so the two calls below differ in the outer
  // Optional alone.
  const openapi::Schema values =
      schema("{type: object, nullable: true, additionalProperties: {type: [integer, 'null']}}");
  const TypeRef map = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::primitive(PrimitiveKind::Int));
  EXPECT_EQ(debug_text(admit_null_within(values, map, {})), "Dict[Str, Optional[Int]]");
  EXPECT_EQ(debug_text(admit_null(values, map, {})), "Optional[Dict[Str, Optional[Int]]]");
}

TEST(NullAdmission, ATypeThatTakesNoneAlreadyStaysAsItIs) {
  // Maybe takes None only through the Optional in its second union member, so finding that out
  // means looking the name up in the definitions and then searching the union. The same lookup for
  // Plain ends at Str, which takes no None.
  const std::vector<TypeDefinition> definitions{
      Alias{"Maybe", "maybe", std::nullopt,
            TypeRef::union_of({TypeRef::named("A"), TypeRef::optional(TypeRef::primitive(PrimitiveKind::Str))})},
      Alias{"Plain", "plain", std::nullopt, TypeRef::primitive(PrimitiveKind::Str)},
  };
  const openapi::Schema nullable = schema("{anyOf: [{type: object}, {type: string, nullable: true}]}");
  EXPECT_EQ(debug_text(admit_null(nullable, TypeRef::named("Maybe"), definitions)), "Named(Maybe)");
  EXPECT_EQ(debug_text(admit_null(nullable, TypeRef::primitive(PrimitiveKind::Any), definitions)), "Any");
  EXPECT_EQ(debug_text(admit_null(nullable, TypeRef::named("Plain"), definitions)), "Optional[Named(Plain)]");
  // null_needs_optional gives the decision without building a type: true where admit_null wrapped
  // the type above, false where it returned it unchanged.
  EXPECT_TRUE(null_needs_optional(nullable, TypeRef::named("Plain"), definitions));
  EXPECT_FALSE(null_needs_optional(nullable, TypeRef::named("Maybe"), definitions));
}

}  // namespace
}  // namespace tolvane::ir
