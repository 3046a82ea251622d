// Which one-variant unions lose the default of their discriminant: only those that a union holds beside a member
// taking any object, wherever that union is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/api/lone_variant_discriminants.h"

namespace tolvane::ir {
namespace {

DiscriminatedUnion union_of_variants(const std::string& name, std::size_t count) {
  DiscriminatedUnion union_type;
  union_type.type_name = name;
  union_type.discriminant = "kind";
  for (std::size_t i = 0; i < count; ++i) {
    DiscriminatedVariant variant;
    variant.class_name = name + "_V" + std::to_string(i);
    variant.value = "v" + std::to_string(i);
    union_type.variants.push_back(variant);
  }
  return union_type;
}

bool required_after_pass(const TypeRef& holder, std::size_t variants = 1) {
  LoweredApi api;
  api.type_definitions.push_back(union_of_variants("Item", variants));
  api.namespaced_types.push_back(NamespacedType{Alias{"Holder", "holder", std::nullopt, holder}, "group"});
  require_lone_variant_discriminants(api);
  return std::get<DiscriminatedUnion>(api.type_definitions.front()).discriminant_required;
}

TEST(LoneVariantDiscriminants, RequiredOnlyBesideAMemberTakingAnyObject) {
  const TypeRef item = TypeRef::named("Item");
  const TypeRef any_dict = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::primitive(PrimitiveKind::Any));
  const TypeRef any = TypeRef::primitive(PrimitiveKind::Any);
  const TypeRef text = TypeRef::primitive(PrimitiveKind::Str);
  struct Case {
    const char* what;
    TypeRef holder;
    bool required;
  };
  const std::vector<Case> cases = {
      {"beside a nullable dictionary", TypeRef::union_of({item, TypeRef::optional(any_dict)}), true},
      {"beside Any, itself optional", TypeRef::union_of({TypeRef::optional(item), any}), true},
      {"in a list of such unions", TypeRef::list(TypeRef::union_of({any_dict, item})), true},
      {"beside a string only", TypeRef::union_of({item, text}), false},
      {"on its own", item, false},
      {"a map of it", TypeRef::dict(text, item), false},
  };
  for (const Case& c : cases) EXPECT_EQ(required_after_pass(c.holder), c.required) << c.what;
  EXPECT_FALSE(required_after_pass(TypeRef::union_of({item, any_dict}), 2)) << "two variants need their tag anyway";
}

}  // namespace
}  // namespace tolvane::ir
