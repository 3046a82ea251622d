// Schemas written inline in operations.
#include "ir/types/inline_schema.h"

#include <optional>
#include <string>
#include <string_view>

#include "ir/types/all_of_lowering.h"
#include "ir/types/all_of_value.h"
#include "ir/types/bounded_depth.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/named_schema.h"
#include "ir/types/null_admission.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_members.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// The definition is appended under the given name and the caller gets a reference by name, which
// stays good when the definitions vector grows and moves its elements.
TypeRef push_enum(OperationLoweringContext& context, const std::string& name, const Schema& schema,
                  const std::vector<std::string>& values, std::optional<std::string> docstring) {
  context.definitions.emplace_back(
      enum_members(schema, name, values, std::move(docstring), context.departures, &memo_of(context)));
  return TypeRef::named(name);
}

// Without a component map only the schema's own nullness can be seen; with one, the chain of
// references is followed too.
bool nullable_via_refs(OperationLoweringContext& context, const Schema& schema) {
  return openapi::schema_is_nullable(schema) ||
         (context.component_schemas != nullptr &&
          ref_chain_is_nullable(schema, *context.component_schemas, nullable_chains(context)));
}

// The type name that a property's schema gives a type of its own, made when first asked for: most properties
// make no type, and the names of deep inline types are long.
class DerivedName {
 public:
  // Only views are kept, so the strings behind both parts must outlive this object.
  DerivedName(std::string_view prefix, std::string_view name) : prefix_(prefix), name_(name) {}
  // The first call builds the name and later calls return the same string, by reference into this
  // object. The cache is mutable so that a const DerivedName can still fill it.
  const std::string& operator*() const {
    if (!made_) made_ = naming::joined_type_name(prefix_, name_);
    return *made_;
  }

 private:
  std::string_view prefix_;
  std::string_view name_;
  mutable std::optional<std::string> made_;
};

// The name is asked for only when the schema is an array. An array that lower_inline_array
// declines, such as one whose items are a bare reference, gets the plain schema type instead.
TypeRef array_or_plain(OperationLoweringContext& context, const DerivedName& derived, const Schema& schema) {
  if (first_type_is(schema, "array")) {
    if (std::optional<TypeRef> type = lower_inline_array(context, *derived, schema)) return std::move(*type);
  }
  return lower_schema_type(schema);
}

// Lowers the referenced component anew under the name of the position, with the description found
// beside the reference as docstring for an enum or object. The tests run from enum through
// composition and maps to objects, and the first that fits decides.
TypeRef reference_path(OperationLoweringContext& context, const std::string& derived, const Schema& component,
                       const std::optional<std::string>& description) {
  const Schema copy = component;
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(copy)) {
    return push_enum(context, derived, copy, *values, docstring_text(description));
  }
  // A composition that produced no definitions returns nothing here, and the component is then
  // judged by the shape tests below.
  if (has_composition(copy)) {
    if (std::optional<TypeRef> type = lower_scoped_schema(context, derived, copy)) return std::move(*type);
  }
  // A null the component's array items or map values admit reaches their type: the field sees only the reference.
  auto plain = [&]() {
    // Null inside the items or values is admitted first; null of the component as a whole then
    // wraps the finished type.
    TypeRef type = admit_null_within(copy, lower_schema_type(copy), context.definitions);
    return nullable_via_refs(context, copy) ? make_optional(std::move(type)) : type;
  };
  // Has to precede the object test below: a component that says only that it is an object becomes
  // a plain type here, with no model defined for it.
  if (is_open_map_schema(copy) || (!copy.reference && !has_properties(copy) && !copy.all_of &&
                                     !copy.additional_properties && first_type_is(copy, "object")))
    return plain();
  if (has_properties(copy) || copy.all_of || is_object_schema(copy)) {
    lower_inline_object(context, derived, copy, docstring_text(description));
    return TypeRef::named(derived);
  }
  return plain();
}

// Lowers a oneOf or anyOf in three stages: a lone real member is unwrapped, then
// lower_scoped_union gets a try, and what is left becomes an alias to a union of the variants'
// types.
TypeRef union_path(OperationLoweringContext& context, const std::string& derived, const Schema& schema,
                   std::span<const Schema> composition) {
  const std::string name = inline_type_name(context.component_schemas, derived, schema);
  const std::optional<std::string> docstring = docstring_text(schema.description);
  const Schema* sole = nullptr;
  std::size_t real = 0;
  // After the loop `sole` points at the last member that is not null, which is the only one when
  // `real` is 1.
  for (const Schema& member : composition) {
    if (openapi::is_null_typed(member)) continue;
    ++real;
    sole = &member;
  }
  // For a string enum and a null, the size is 2 and `real` is 1, so the enum is lowered directly
  // and no union is made. A composition of one member does not enter here.
  if (real == 1 && composition.size() > 1) {
    const Schema& m = *sole;
    if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(m)) {
      return push_enum(context, name, m, *values, docstring_text(m.description));
    }
    if (m.reference) return TypeRef::named(openapi::schema_ref_type_name(*m.reference));
    if (constrains_nothing_without_properties_key(m)) return TypeRef::primitive(PrimitiveKind::Any);
    if (is_map_schema(m)) return lower_map_value(m);
    if (openapi::schema_is_object_model(m)) {
      // The wrapper's description documents the model when there is one, otherwise the member's
      // does. The enum case above uses the member's alone.
      lower_inline_object(context, name, m, schema.description ? docstring : docstring_text(m.description));
      return TypeRef::named(name);
    }
    if (first_type_is(m, "array")) {
      if (std::optional<TypeRef> type = lower_inline_array(context, name, m)) return std::move(*type);
    }
    return lower_optional_via_refs(context.component_schemas, m, nullable_chains(context));
  }
  // One member with no null beside it: only closed objects and object models are settled here, and
  // anything else goes on to the union lowering.
  if (composition.size() == 1) {
    const Schema& only = composition.front();
    if (is_closed_object_schema(only)) return string_dict(TypeRef::primitive(PrimitiveKind::Any));
    if (openapi::schema_is_object_model(only)) {
      lower_inline_object(context, name, only, docstring);
      return TypeRef::named(name);
    }
  }
  if (std::optional<TypeRef> type = lower_scoped_union(context, name, schema, docstring)) return std::move(*type);
  const std::vector<Schema> copies = non_null_member_copies(composition);
  // Several booleans, whatever else tells them apart, collapse to one bool. The emptiness test is
  // needed because all_boolean_members is true for no members.
  if (!copies.empty() && all_boolean_members(copies)) return TypeRef::primitive(PrimitiveKind::Bool);
  // Built over the copies before the loop and kept until the function returns, so every variant is
  // lowered while it is in force.
  const VariantNameScope scope(memo_of(context), copies);
  std::vector<TypeRef> types;
  // The index counts members without the nulls: in A, null, B, the variant B has index 1.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    types.push_back(lower_union_variant(context, name, i, copies[i], copies));
  }
  // Added after the variants, so definitions they made stand earlier in the list than the alias
  // that uses them.
  context.definitions.emplace_back(
      Alias{name, naming::snake_name(name), docstring, TypeRef::union_of(dedup_types(std::move(types)))});
  return TypeRef::named(name);
}

}  // namespace

// The references being lowered form a stack in the context. Meeting one that is already on it
// returns the component's type name instead of descending again: if Node has a property that is an
// allOf reference to Node, the second meeting ends the recursion. Each push is matched by a pop
// once the type is made, so the same reference can be lowered in full elsewhere.
TypeRef lower_all_of_member(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            const Schema& schema) {
  if (context.component_schemas != nullptr) {
    if (const std::optional<RefWithDescription> found = all_of_ref_with_description(schema)) {
      if (contains_name(context.names_in_progress, found->reference)) {
        return TypeRef::named(openapi::schema_ref_type_name(found->reference));
      }
      context.names_in_progress.push_back(found->reference);
      TypeRef type = lower_inline_schema(context, prefix, name, schema);
      context.names_in_progress.pop_back();
      return type;
    }
  }
  return lower_inline_schema(context, prefix, name, schema);
}

namespace {

TypeRef lower_inline_schema_at(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                               const Schema& schema);

}  // namespace

// The depth count lives in the context, so nested properties, items and members that come back
// through here add to the same count.
TypeRef lower_inline_schema(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            const Schema& schema) {
  return lower_within_depth(context.inline_depth, schema,
                            [&] { return lower_inline_schema_at(context, prefix, name, schema); });
}

namespace {

// Peels allOf wrappers first, then decides by shape in a fixed order: reference, string enum,
// object model, union, and last array or plain type. The derived name stays that of the outer
// position however many wrappers are peeled.
TypeRef lower_inline_schema_at(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                               const Schema& schema) {
  const DerivedName derived(prefix, name);
  const Schema* s = &schema;
  while (true) {
    if (context.component_schemas != nullptr) {
      // The narrowed enum is made only for an allOf reference to a string enum, and then always.
      if (all_of_string_enum_ref(*s, *context.component_schemas)) {
        context.definitions.emplace_back(*lower_narrowed_enum(*derived, *s, *context.component_schemas,
                                                                    context.departures, &memo_of(context)));
        return TypeRef::named(*derived);
      }
      if (const std::optional<RefWithDescription> found = all_of_ref_with_description(*s)) {
        if (const Schema* component = openapi::component_by_last_segment(context.component_schemas, found->reference)) {
          return reference_path(context, *derived, *component, found->description);
        }
      }
    }
    // Any of these keys beside the allOf carries meaning of its own that peeling would lose, so
    // the wrapper must have none of them, and its one member must be inline.
    const bool only_wrapper = s->all_of && s->all_of->size() == 1 && !s->all_of->front().reference &&
                              !s->reference && !s->ty && !s->properties.declared && !has_properties(*s) &&
                              !s->one_of && !s->any_of && !s->items && !s->additional_properties && !s->enum_values;
    if (!only_wrapper) break;
    // The inner schema goes through the reference checks again, since it may itself wrap a
    // reference; two nested wrappers take two rounds. Each round goes one level down, so the loop
    // ends.
    s = &s->all_of->front();
  }
  if (s->reference) return array_or_plain(context, derived, *s);
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(*s)) {
    return push_enum(context, inline_type_name(context.component_schemas, *derived, *s), *s, *values,
                     docstring_text(s->description));
  }
  // Tested before the composition, so a schema that counts as an object model is lowered as one
  // even if it also has a oneOf or anyOf.
  if (openapi::schema_is_object_model(*s)) {
    if (context.component_schemas != nullptr) {
      // Some object models stand for a plain value through their allOf; these return that type and
      // define no model.
      if (std::optional<TypeRef> value = all_of_value_type(*s, *context.component_schemas, nullable_chains(context))) {
        return std::move(*value);
      }
    }
    const std::string type_name = inline_type_name(context.component_schemas, *derived, *s);
    lower_inline_object(context, type_name, *s, inline_object_docstring(*s));
    return TypeRef::named(type_name);
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(*s)) {
    return union_path(context, *derived, *s, *composition);
  }
  return array_or_plain(context, derived, *s);
}

}  // namespace

// Success is judged by whether the fresh state gained definitions. When it has none, or there is
// no component map, the context's definitions are left as they were and the caller must choose
// another type.
std::optional<TypeRef> lower_scoped_schema(OperationLoweringContext& context, std::string_view type_name,
                                           const Schema& schema) {
  if (context.component_schemas == nullptr) return std::nullopt;
  LoweringState scope = scoped_state(context);
  lower_named_schema(scope, type_name, schema);
  if (scope.definitions.empty()) return std::nullopt;
  for (TypeDefinition& definition : scope.definitions) context.definitions.push_back(std::move(definition));
  return TypeRef::named(std::string(type_name));
}

// No result means that the items need no definition of their own, and callers then fall back to
// another lowering. Inline enums are tried first, then the item shapes in turn.
std::optional<TypeRef> lower_inline_array(OperationLoweringContext& context, std::string_view name,
                                          const Schema& schema) {
  if (std::optional<TypeRef> type = lower_array_of_inline_enum(context, name, schema)) return type;
  if (!schema.items || schema.items->reference) return std::nullopt;
  const Schema& items = *schema.items;
  // For an array named PetTags the candidate is PetTagsItem, and an array inside it starts from
  // PetTagsItemItem.
  const std::string item_name = inline_type_name(context.component_schemas, std::string(name) + "Item", items);
  if (context.component_schemas != nullptr) {
    if (const std::optional<RefWithDescription> found = all_of_ref_with_description(items)) {
      const Schema* component = openapi::component_by_last_segment(context.component_schemas, found->reference);
      // Only a component that is itself a composition is lowered anew under the item name; other
      // references of this kind go on to the shape tests below.
      if (component != nullptr && has_composition(*component)) {
        const Schema copy = *component;
        if (std::optional<TypeRef> type = lower_scoped_schema(context, item_name, copy)) {
          return TypeRef::list(std::move(*type));
        }
      }
    }
  }
  if (openapi::schema_is_object_model(items)) {
    lower_inline_object(context, item_name, items, inline_object_docstring(items));
    TypeRef named = TypeRef::named(item_name);
    // Null admitted by the items belongs inside the list, giving a list of optional models and not
    // an optional list.
    return TypeRef::list(openapi::schema_is_nullable(items) ? TypeRef::optional(std::move(named)) : std::move(named));
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(items)) {
    // One real variant beside a null needs no alias: the list holds that variant's type made
    // optional.
    if (const Schema* variant = sole_non_null_variant(items)) {
      return TypeRef::list(make_optional(ref_or_lower(variant->reference, *variant)));
    }
    if (composition->size() == 1 && openapi::schema_is_object_model(composition->front())) {
      lower_inline_object_documented(context, item_name, composition->front());
      return TypeRef::list(TypeRef::named(item_name));
    }
    if (const std::optional<std::string> reference = single_ref_member(items)) {
      return TypeRef::list(TypeRef::named(openapi::schema_ref_type_name(*reference)));
    }
    // A scoped union is preferred; the alias below is built only when that makes no definitions.
    if (std::optional<TypeRef> type =
            lower_scoped_union(context, item_name, items, docstring_text(items.description))) {
      return TypeRef::list(std::move(*type));
    }
    std::vector<TypeRef> types = dedup_types(lower_composition_members(context, item_name, *composition));
    context.definitions.emplace_back(Alias{item_name, naming::snake_name(item_name), docstring_text(items.description),
                                           TypeRef::union_of(std::move(types))});
    return TypeRef::list(TypeRef::named(item_name));
  }
  if (first_type_is(items, "array")) {
    // Recurses for arrays of arrays, and each level that succeeds adds one list around the inner
    // type. If the inner array gives nothing, neither does this one.
    if (std::optional<TypeRef> type = lower_inline_array(context, item_name, items)) {
      return TypeRef::list(std::move(*type));
    }
  }
  return std::nullopt;
}

// A oneOf hides an anyOf even when it does not qualify: with two oneOf members and one anyOf
// member there is no result. A sole member that is inline gives none either, since its reference
// is unset.
std::optional<std::string> single_ref_member(const Schema& schema) {
  const std::vector<Schema>* members = nullptr;
  if (schema.one_of) members = &*schema.one_of;
  else if (schema.any_of) members = &*schema.any_of;
  if (members == nullptr || members->size() != 1) return std::nullopt;
  if (schema.reference || has_properties(schema) || schema.discriminator || openapi::schema_is_nullable(schema)) {
    return std::nullopt;
  }
  return members->front().reference;
}

// Null members are kept here, unlike in lower_non_null_variants, so the result has one type for
// each member, in order.
std::vector<TypeRef> lower_composition_members(OperationLoweringContext& context, std::string_view parent_name,
                                               std::span<const Schema> composition) {
  const VariantNameScope scope(memo_of(context), composition);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < composition.size(); ++i) {
    const Schema& member = composition[i];
    // These members take their plain type with null admitted. Only a member with properties or an
    // allOf, no reference, and not both a title and required names is lowered as a named variant.
    const bool plain = (member.title && required_non_empty(member)) || member.reference ||
                       (!has_properties(member) && !member.all_of);
    types.push_back(plain ? admit_null(member, lower_schema_type(member), context.definitions)
                          : lower_union_variant(context, parent_name, i, member, composition));
  }
  return types;
}

std::vector<TypeRef> lower_non_null_variants(OperationLoweringContext& context, std::string_view parent_name,
                                             std::span<const Schema> composition) {
  const VariantNameScope scope(memo_of(context), composition);
  std::vector<TypeRef> types;
  // Nulls are skipped but still counted: in A, null, B, the variant B keeps index 2, where
  // union_path, working on copies without nulls, gives it 1.
  for (std::size_t i = 0; i < composition.size(); ++i) {
    if (!openapi::is_null_typed(composition[i])) {
      types.push_back(lower_union_variant(context, parent_name, i, composition[i], composition));
    }
  }
  return types;
}

// Order is kept, and the result owns its schemas, so it must outlive any span or scope built over
// it.
std::vector<Schema> non_null_member_copies(std::span<const Schema> composition) {
  std::vector<Schema> copies;
  for (const Schema& member : composition) {
    if (!openapi::is_null_typed(member)) copies.push_back(member);
  }
  return copies;
}

// A boolean that also carries a composition does not count, since the composition may say more
// than the type word.
bool all_boolean_members(std::span<const Schema> schemas) {
  for (const Schema& schema : schemas) {
    if (!first_type_is(schema, "boolean") || has_composition(schema)) return false;
  }
  return true;
}

}  // namespace tolvane::ir
