// Variants of one discriminated union that share a discriminant value become one variant.
#include "ir/api/shared_discriminant_variants.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace tolvane::ir {

namespace {

// Builds a new variant list for each discriminated union, in which the first variant of a value
// absorbs the later ones. merge walks the variants in order and looks each one up among those
// already kept; fold_into then combines the two field lists by wire_name, and append_members
// flattens two differing types into one member list without duplicates. Definitions of any other
// kind pass through untouched.
void append_members(const TypeRef& type, std::vector<TypeRef>& members) {
  if (const auto* union_type = std::get_if<UnionType>(&type.value())) {
    for (const TypeRef& member : union_type->members) append_members(member, members);
  } else if (std::find(members.begin(), members.end(), type) == members.end()) {
    members.push_back(type);
  }
}

void make_optional_field(ModelField& field) {
  field.required = false;
  field.optional = true;
}

void fold_into(DiscriminatedVariant& kept, DiscriminatedVariant later) {
  for (ModelField& field : kept.fields) {
    const auto same = std::find_if(later.fields.begin(), later.fields.end(),
                                   [&](const ModelField& other) { return other.wire_name == field.wire_name; });
    if (same == later.fields.end()) {
      make_optional_field(field);
      continue;
    }
    if (same->type_ref != field.type_ref) {
      // Nested unions are flattened in order: a kept `str | int` and a later `int | bytes` give
      // `str, int, bytes`.
      std::vector<TypeRef> members;
      append_members(field.type_ref, members);
      append_members(same->type_ref, members);
      field.type_ref = TypeRef::union_of(std::move(members));
    }
    field.required = field.required && same->required;
    field.optional = field.optional || same->optional;
    field.nullable = field.nullable || same->nullable;
    // Matched fields leave `later`, so what remains after the loop is exactly the fields that
    // `kept` lacks. The erase invalidates `same`, so it has to come last.
    later.fields.erase(same);
  }
  for (ModelField& field : later.fields) {
    make_optional_field(field);
    kept.fields.push_back(std::move(field));
  }
}

void merge(DiscriminatedUnion& union_type) {
  std::vector<DiscriminatedVariant> variants;
  std::vector<std::string> models;
  // Model names are matched to variants by index, which means something only when both lists have
  // the same length; otherwise variant_models is left alone.
  const bool paired = union_type.variant_models.size() == union_type.variants.size();
  for (std::size_t i = 0; i < union_type.variants.size(); ++i) {
    DiscriminatedVariant& variant = union_type.variants[i];
    // The search runs over the kept list, so a third variant of a value also folds into the first.
    // A value_wrapper on either side prevents folding, so equal values can remain side by side.
    const auto earlier = std::find_if(variants.begin(), variants.end(), [&](const DiscriminatedVariant& kept) {
      return kept.value == variant.value && !kept.value_wrapper && !variant.value_wrapper;
    });
    if (earlier != variants.end()) {
      // No model is pushed for a folded variant, which keeps models and variants aligned by index.
      fold_into(*earlier, std::move(variant));
      continue;
    }
    variants.push_back(std::move(variant));
    if (paired) models.push_back(std::move(union_type.variant_models[i]));
  }
  union_type.variants = std::move(variants);
  if (paired) union_type.variant_models = std::move(models);
}

}  // namespace

void merge_variants_of_one_value(std::vector<TypeDefinition>& root, std::vector<NamespacedType>& namespaced) {
  const auto visit = [](TypeDefinition& definition) {
    if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) merge(*union_type);
  };
  for (TypeDefinition& definition : root) visit(definition);
  for (NamespacedType& type : namespaced) visit(type.definition);
}

}  // namespace tolvane::ir
