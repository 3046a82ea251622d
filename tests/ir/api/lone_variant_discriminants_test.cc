// Which one-variant unions lose the default of their discriminant: only those that a union holds (directly or through
// aliases) beside a member taking objects without it, wherever that union is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/api/lone_variant_discriminants.h"

namespace tolvane::ir {
namespace {

// Variants are numbered from zero: ("Kinded", 2) gives Kinded_V0 with value "v0" and Kinded_V1
// with "v1". The discriminant is "kind" unless the caller overwrites it.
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

ModelField field_named(const std::string& wire_name, bool required) {
  ModelField field;
  field.wire_name = wire_name;
  field.python_name = wire_name;
  field.required = required;
  field.optional = !required;
  return field;
}

// Bases are given by name, so a base has to be among the definitions for its fields to be found.
Model model_of(const std::string& name, std::vector<ModelField> fields, std::vector<std::string> bases = {}) {
  Model model;
  model.type_name = name;
  model.fields = std::move(fields);
  model.bases = std::move(bases);
  return model;
}

Alias alias_of(const std::string& name, TypeRef target) { return Alias{name, name, std::nullopt, std::move(target)}; }

// The union "Item" of `variants` variants told apart by "kind", beside the definitions a holder may name.
bool required_after_pass(const TypeRef& holder, std::size_t variants = 1) {
  const TypeRef any_dict =
      TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::primitive(PrimitiveKind::Any));
  // Told apart by "type", so its variants do not ask for "kind".
  DiscriminatedUnion typed = union_of_variants("Typed", 2);
  typed.discriminant = "type";
  LoweredApi api;
  // Item must stay first, as the result is read from the front. Cycle and Back name each other, so
  // following aliases has to stop at one already visited. Cycle is itself a union holding Item and
  // is present in every case, so it must not make the discriminant required, or the false cases
  // would fail.
  api.type_definitions = {
      union_of_variants("Item", variants),
      model_of("Loose", {field_named("m", false), field_named("kind", false)}),
      model_of("NeedsKind", {field_named("kind", true)}),
      model_of("Child", {field_named("m", true)}, {"NeedsKind"}),
      alias_of("ItemRef", TypeRef::named("Item")),
      alias_of("ItemAgain", TypeRef::optional(TypeRef::named("ItemRef"))),
      alias_of("AnyMap", any_dict),
      alias_of("Cycle", TypeRef::union_of({TypeRef::named("Back"), TypeRef::named("Item")})),
      alias_of("Back", TypeRef::named("Cycle")),
      typed,
      union_of_variants("Kinded", 2),
  };
  // The holder goes among the namespaced types while Item is a plain definition, so the pass has
  // to look for unions in both lists.
  api.namespaced_types.push_back(NamespacedType{alias_of("Holder", holder), "group"});
  require_lone_variant_discriminants(api);
  return std::get<DiscriminatedUnion>(api.type_definitions.front()).discriminant_required;
}

// What decides is whether an object without "kind" could fit a sibling. {m: 1} fits a dictionary
// or Loose, whose "kind" is optional, so Item must insist on its tag. NeedsKind and Kinded refuse
// such an object, and so does Child, though only through its base. A string takes no object at
// all.
TEST(LoneVariantDiscriminants, RequiredOnlyBesideAMemberTakingAnObjectWithoutIt) {
  const TypeRef item = TypeRef::named("Item");
  const TypeRef any_dict = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::primitive(PrimitiveKind::Any));
  const TypeRef any = TypeRef::primitive(PrimitiveKind::Any);
  const TypeRef text = TypeRef::primitive(PrimitiveKind::Str);
  const auto named = [](const char* name) { return TypeRef::named(name); };
  struct Case {
    const char* what;
    TypeRef holder;
    bool required;
  };
  // The last two cases have no union around Item, so there is no sibling to confuse it with; a
  // dictionary's key type does not count as one.
  const std::vector<Case> cases = {
      {"beside a nullable dictionary", TypeRef::union_of({item, TypeRef::optional(any_dict)}), true},
      {"beside Any, itself optional", TypeRef::union_of({TypeRef::optional(item), any}), true},
      {"in a list of such unions", TypeRef::list(TypeRef::union_of({any_dict, item})), true},
      {"beside a model with the property optional", TypeRef::union_of({named("Loose"), item}), true},
      {"beside a union told apart by another property", TypeRef::union_of({item, named("Typed")}), true},
      {"through aliases beside a dictionary", TypeRef::union_of({named("ItemAgain"), any_dict}), true},
      {"beside an alias of a dictionary", TypeRef::union_of({item, named("AnyMap")}), true},
      {"beside a nested union holding a model", TypeRef::union_of({item, TypeRef::union_of({text, named("Loose")})}),
       true},
      {"beside a model requiring the property", TypeRef::union_of({item, named("NeedsKind")}), false},
      {"beside a model whose base requires it", TypeRef::union_of({item, named("Child")}), false},
      {"beside a union told apart by it", TypeRef::union_of({item, named("Kinded")}), false},
      {"beside a string only", TypeRef::union_of({item, text}), false},
      {"through a cycle of aliases", TypeRef::union_of({named("Cycle"), text}), false},
      {"on its own", item, false},
      {"a map of it", TypeRef::dict(text, item), false},
  };
  for (const Case& c : cases) EXPECT_EQ(required_after_pass(c.holder), c.required) << c.what;
  // The holder is the same kind of union that gives true with one variant, so the count alone
  // makes the difference.
  EXPECT_FALSE(required_after_pass(TypeRef::union_of({item, any_dict}), 2)) << "two variants need their tag anyway";
}

}  // namespace
}  // namespace tolvane::ir
