// Body models as endpoint parameters: records, the three orders, and whether a type is complex.
#include "ir/types/body_properties.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

ModelField field(std::string name, bool optional) {
  ModelField f;
  f.wire_name = std::move(name);
  f.python_name = f.wire_name;
  f.optional = optional;
  f.required = !optional;
  return f;
}

Model model(std::string name, std::vector<ModelField> fields, std::vector<std::string> bases = {}) {
  Model m;
  m.type_name = std::move(name);
  m.module_name = m.type_name;
  m.fields = std::move(fields);
  m.bases = std::move(bases);
  return m;
}

Enum enum_named(std::string name) {
  Enum e;
  e.type_name = std::move(name);
  return e;
}

Alias alias(std::string name, TypeRef target) { return Alias{std::move(name), "", std::nullopt, std::move(target)}; }

TEST(ReferencesComplexType, WalksThroughContainersToModelsAndUnions) {
  const std::vector<TypeDefinition> definitions = {
      model("Pet", {}),
      enum_named("Kind"),
      alias("Text", TypeRef::primitive(PrimitiveKind::Str)),
      alias("Either", TypeRef::union_of({TypeRef::primitive(PrimitiveKind::Str)})),
      alias("PetAlias", TypeRef::named("Pet")),
      alias("Loop", TypeRef::named("Loop")),
      // Of two definitions of one name, either may make it complex.
      enum_named("Twice"),
      model("Twice", {}),
  };
  // The definitions looked up by name answer as the list does.
  const DefinitionsByName by_name(definitions);
  const auto complex = [&](const TypeRef& type) {
    const bool listed = references_complex_type(type, definitions);
    EXPECT_EQ(references_complex_type(type, by_name), listed);
    return listed;
  };
  EXPECT_TRUE(complex(TypeRef::optional(TypeRef::list(TypeRef::named("Pet")))));
  EXPECT_FALSE(complex(TypeRef::named("Kind")));
  EXPECT_FALSE(complex(TypeRef::named("Text")));
  EXPECT_FALSE(complex(TypeRef::dict(TypeRef::named("Pet"), TypeRef::primitive(PrimitiveKind::Str))));
  EXPECT_TRUE(complex(TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::named("Pet"))));
  EXPECT_TRUE(complex(TypeRef::named("Either")));
  EXPECT_TRUE(complex(TypeRef::named("PetAlias")));
  EXPECT_FALSE(complex(TypeRef::named("Loop")));
  EXPECT_TRUE(complex(TypeRef::union_of({TypeRef::named("Kind"), TypeRef::named("Pet")})));
  EXPECT_TRUE(complex(TypeRef::named("Twice")));
  EXPECT_FALSE(complex(TypeRef::named("Unknown")));
}

TEST(FlattenBodyModel, OwnFieldsFirstInRecordsAndTheThreeOrders) {
  const std::vector<TypeDefinition> definitions = {
      model("Base", {field("b_opt", true), field("b_req", false)}, {"Root", "Missing"}),
      model("Root", {field("r", false)}, {"Body"}),
      model("Body", {field("own_opt", true), field("own_req", false)}, {"Base"}),
      alias("BodyAlias", TypeRef::named("Body")),
  };
  const std::optional<std::vector<BodyProperty>> properties = flatten_body_model("BodyAlias", definitions);
  ASSERT_TRUE(properties);
  std::vector<std::string> lines;
  for (const BodyProperty& p : *properties) {
    lines.push_back(p.wire_name + " " + p.python_name + " " + p.collision_prefix.value_or("-") + " a" +
                    std::to_string(p.order_a) + " b" + std::to_string(p.order_b) + " c" + std::to_string(p.order_c));
  }
  // Records: the model's own fields, then its base's, then the base's base; the cycle back to Body ends.
  // Order A: the base's required then optional fields, its base's, then the model's required and optional.
  // Order B: bases first, depth first. Order C: each direct base's own fields, then its bases', then own.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "own_opt own_opt body a4 b3 c3",
                       "own_req own_req body a3 b4 c4",
                       "b_opt b_opt body a1 b1 c0",
                       "b_req b_req body a0 b2 c1",
                       "r r body a2 b0 c2",
                   }));
  EXPECT_FALSE(flatten_body_model("Nope", definitions));
  EXPECT_FALSE(flatten_body_model("Root", {alias("Root", TypeRef::primitive(PrimitiveKind::Str))}));
}

TEST(IsComplexType, EarlierDefinitionsThenTheOperationsOwn) {
  const std::vector<TypeDefinition> earlier = {model("Pet", {})};
  OperationLoweringContext context;
  context.earlier_definitions = &earlier;
  context.definitions.push_back(model("Inline", {}));
  EXPECT_TRUE(is_complex_type(context, TypeRef::named("Pet")));
  EXPECT_TRUE(is_complex_type(context, TypeRef::named("Inline")));
  EXPECT_FALSE(is_complex_type(context, TypeRef::named("Other")));
}

}  // namespace
}  // namespace tolvane::ir
