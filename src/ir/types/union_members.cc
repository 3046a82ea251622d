// The members of component-level compositions as types.
#include "ir/types/union_members.h"

#include "ir/types/all_of_lowering.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "ir/types/null_admission.h"
#include "ir/types/object_model.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "naming/number_words.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Lowers the members of a composition to TypeRefs and, on the way, adds to state.definitions the
// enums, unions, aliases and models that inline members need. lower_union_member is the way in for
// one member: lower_member_itself tries the shapes in a fixed order, then admit_null gets the
// result. Nested compositions come back to lower_union_member with the new name as parent, so
// names grow by a suffix at each level. The map and array lowerings return nullopt for shapes they
// don't handle, and control goes on to the next case. Names rest on the property counts that a
// VariantNameScope keeps in state.merge_memo while a list is lowered.
TypeRef any() { return TypeRef::primitive(PrimitiveKind::Any); }

// The memo goes along as a raw pointer that may be null; union_variant_name then counts the
// property names of `members` afresh.
std::string variant_name_of(const LoweringState& state, std::string_view parent, std::size_t position,
                            const Schema& member, std::span<const Schema> members) {
  return union_variant_name(parent, position, member.properties.values, members, state.merge_memo.get());
}

TypeRef model_member(LoweringState& state, const std::string& name, const Schema& member) {
  build_model(state, name, naming::snake_name(name), member, docstring_text(member.description));
  return TypeRef::named(name);
}

// Items or a member whose composition makes a discriminated union or a union alias under the name.
TypeRef union_or_alias(LoweringState& state, const std::string& name, const Schema& schema,
                       std::span<const Schema> composition) {
  const std::string module = naming::snake_name(name);
  // The discriminated union is tried before the composition is lowered here, because lowering
  // members adds definitions to the state. The alias is the fallback.
  if (std::optional<DiscriminatedUnion> union_definition =
          build_discriminated_union(state, name, module, schema, docstring_text(schema.description))) {
    state.definitions.emplace_back(std::move(*union_definition));
    return TypeRef::named(name);
  }
  std::vector<TypeRef> types = lower_union_members(state, name, composition, 0);
  // Even when a single type is left, the alias is still made; only lower_inline_union_member
  // collapses.
  types = dedup_types(std::move(types));
  push_alias(state, name, module, TypeRef::union_of(std::move(types)), docstring_text(schema.description));
  return TypeRef::named(name);
}

}  // namespace

// The keys of a JSON object are strings, so the key type is fixed.
TypeRef string_dict(TypeRef value) { return TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), std::move(value)); }
// The null belongs to the value, not to the map: an integer value gives a dict from string to
// optional integer.
TypeRef optional_string_dict(TypeRef value) { return string_dict(TypeRef::optional(std::move(value))); }

// References, enums, constants and compositions are ruled out first, since such a schema may carry
// a primitive type word as well.
bool is_plain_primitive_schema(const Schema& schema) {
  if (schema.reference || schema.enum_values || schema.const_value || schema.one_of || schema.any_of ||
      schema.all_of)
    return false;
  const std::optional<std::string_view> first = openapi::first_non_null_type(schema);
  return first && openapi::is_primitive_type_word(*first);
}

// The caller tests multi_type_union, yet the types are read from any_of, so a type list must
// already be stored as anyOf members. lower_schema_type gets no state, hence these members add no
// definitions and need no variant names.
std::vector<TypeRef> lower_type_list_members(const Schema& schema) {
  std::vector<TypeRef> types;
  for (const Schema& member : members_of(schema.any_of)) types.push_back(lower_schema_type(member));
  return types;
}

namespace {

// The first case that returns wins, so the order of the cases is part of the result. A case whose
// helper gives nullopt falls through, in the end to lower_schema_type. Variant names are computed
// only in the branches that need one.
TypeRef lower_member_itself(LoweringState& state, std::string_view parent, std::size_t position, const Schema& member,
                            std::span<const Schema> members) {
  // 1. A reference.
  if (member.reference) return TypeRef::named(openapi::schema_ref_type_name(*member.reference));
  // 2. A string enum.
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(member)) {
    const std::string name = variant_name_of(state, parent, position, member, members);
    state.definitions.emplace_back(
        enum_members(member, name, *values, docstring_text(member.description), state.departures,
                     state.merge_memo.get()));
    return TypeRef::named(name);
  }
  // 3. An array.
  if (first_type_is(member, "array") && member.items) {
    const Schema& items = *member.items;
    // Items that are one variant or null become a list of optional elements: anyOf of a reference
    // to Pet and null gives a list of optional Pet, with no "Item" definition.
    if (const Schema* variant = sole_non_null_variant(items)) {
      return TypeRef::list(make_optional(ref_or_lower(variant->reference, *variant)));
    }
    if (!items.reference && items.ty && first_type_is(items, "array")) {
      // The member is passed, not its items, because lower_array_items adds the "Item" suffixes
      // itself. For a variant name V and an array of arrays of objects, the object becomes
      // VItemItem and the result is a list of lists of it.
      if (std::optional<TypeRef> nested =
              lower_array_items(state, variant_name_of(state, parent, position, member, members), member)) {
        return std::move(*nested);
      }
    }
    {
      const std::string item_name = variant_name_of(state, parent, position, member, members) + "Item";
      // A discriminator without a composition lists no variants to build a union from, so the
      // elements are Any.
      if (!has_composition(items) && has_full_discriminator(items)) return TypeRef::list(any());
      if (const std::vector<Schema>* composition = one_of_else_any_of(items)) {
        return TypeRef::list(union_or_alias(state, item_name, items, *composition));
      }
      if (all_of_ref_with_description(items)) {
        // When this declines, the next test can still take an allOf of one reference.
        if (std::optional<TypeRef> type = lower_all_of_ref(state, item_name, items)) {
          return TypeRef::list(std::move(*type));
        }
      }
      // The list names the component itself, and no "Item" definition is made.
      if (items.all_of && items.all_of->size() == 1 && items.all_of->front().reference) {
        return TypeRef::list(TypeRef::named(openapi::schema_ref_type_name(*items.all_of->front().reference)));
      }
      // Must stay ahead of the object model test, so that a closed object becomes a dict and not a
      // class.
      if (is_closed_object_schema(items)) return TypeRef::list(string_dict(any()));
      if (openapi::schema_is_object_model(items)) return TypeRef::list(model_member(state, item_name, items));
    }
  }
  // 4. A reference with descriptions.
  if (all_of_ref_with_description(member)) {
    // After a nullopt, a member with allOf still becomes a model further down.
    if (std::optional<TypeRef> type =
            lower_all_of_ref(state, variant_name_of(state, parent, position, member, members), member)) {
      return std::move(*type);
    }
  }
  // 5. A free-form map.
  if (is_open_map_schema(member)) {
    // A nullopt means that the map's value gets no definition of its own; the member then goes on
    // to the cases below.
    if (std::optional<TypeRef> type =
            lower_map_member(state, variant_name_of(state, parent, position, member, members), member)) {
      return std::move(*type);
    }
  }
  // 6 to 8. Objects.
  if (has_properties(member) && !member.all_of) {
    // A composition beside the properties takes precedence over the model. Members with allOf
    // never get here and become models even if they hold a oneOf or anyOf too.
    if (const std::vector<Schema>* composition = one_of_else_any_of(member)) {
      return lower_inline_union_member(state, parent, position, member, members, *composition);
    }
    return model_member(state, variant_name_of(state, parent, position, member, members), member);
  }
  // An object with declared but empty properties that is closed to others still gets a class,
  // though has_properties did not catch it.
  if (member.all_of ||
      (member.properties.declared && first_type_is(member, "object") && additional_closed(member))) {
    return model_member(state, variant_name_of(state, parent, position, member, members), member);
  }
  // 9. The rest.
  if (nullable_true(member) && constrains_nothing_without_properties_key(member)) return TypeRef::optional(any());
  // Has to come before the composition test: the type list is held in any_of, and would otherwise
  // be lowered as an inline union with a variant name for each member.
  if (member.multi_type_union) {
    const std::string name = variant_name_of(state, parent, position, member, members);
    push_alias(state, name, naming::snake_name(name), TypeRef::union_of(lower_type_list_members(member)),
               docstring_text(member.description));
    return TypeRef::named(name);
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(member)) {
    return lower_inline_union_member(state, parent, position, member, members, *composition);
  }
  TypeRef type = lower_schema_type(member);
  // Only a member that is itself Bytes changes to Str; Bytes inside a list or dict is left as it
  // is.
  if (type.is_primitive(PrimitiveKind::Bytes)) type = TypeRef::primitive(PrimitiveKind::Str);
  if (nullable_true(member) && is_plain_primitive_schema(member)) return make_optional(std::move(type));
  return type;
}

}  // namespace

// Pass the same span that the open VariantNameScope was given. A copy with equal content does not
// match it, and the counts are made again for every name.
TypeRef lower_union_member(LoweringState& state, std::string_view parent, std::size_t position, const Schema& member,
                           std::span<const Schema> members) {
  // Lowered before the definitions are read: lowering the member may add to them and move them.
  TypeRef type = lower_member_itself(state, parent, position, member, members);
  return admit_null(member, std::move(type), state);
}

std::vector<TypeRef> lower_union_members(LoweringState& state, std::string_view parent,
                                         std::span<const Schema> members, std::size_t first_position) {
  // Counts the property names once for the whole list. The memo is dereferenced, so it must be set
  // before this call.
  const VariantNameScope scope(*state.merge_memo, members);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < members.size(); ++i) {
    types.push_back(lower_union_member(state, parent, first_position + i, members[i], members));
  }
  return types;
}

void extend_union_members(LoweringState& state, std::string_view parent, std::span<const Schema> remaining,
                          std::size_t first_position, std::span<const Schema> members, std::vector<TypeRef>& types) {
  // The scope covers the whole composition, not just the remaining part, so that a name is
  // distinctive among the members already lowered too. For that, first_position + i must be the
  // index of remaining[i] in `members`.
  const VariantNameScope scope(*state.merge_memo, members);
  for (std::size_t i = 0; i < remaining.size(); ++i) {
    // Skipped nulls still use up a position: with first position 1 and remaining null, A, member A
    // is lowered at position 2.
    if (openapi::is_null_typed(remaining[i])) continue;
    types.push_back(lower_union_member(state, parent, first_position + i, remaining[i], members));
  }
}

TypeRef lower_inline_union_member(LoweringState& state, std::string_view parent, std::size_t position,
                                  const Schema& member, std::span<const Schema> members,
                                  std::span<const Schema> composition) {
  // The name comes from the outer siblings; below, it serves as the parent of the inner members,
  // which are siblings among themselves.
  const std::string name = variant_name_of(state, parent, position, member, members);
  const std::string module = naming::snake_name(name);
  if (std::optional<DiscriminatedUnion> union_definition =
          build_discriminated_union(state, name, module, member, docstring_text(member.description))) {
    state.definitions.emplace_back(std::move(*union_definition));
    return TypeRef::named(name);
  }
  const VariantNameScope scope(*state.merge_memo, composition);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < composition.size(); ++i) {
    types.push_back(lower_union_member(state, name, i, composition[i], composition));
  }
  // Duplicates go first so that collapsing can see them: two plain string members leave one Str,
  // which is returned without an alias, while a string and an integer get the alias.
  types = dedup_types(std::move(types));
  if (std::optional<TypeRef> single = collapse_single_type(composition, types)) return std::move(*single);
  push_alias(state, name, module, TypeRef::union_of(std::move(types)), docstring_text(member.description));
  return TypeRef::named(name);
}

// A single type other than Any is always taken. Any is taken only for two or more equal schemas,
// because different schemas that all lower to Any keep their alias.
std::optional<TypeRef> collapse_single_type(std::span<const Schema> member_schemas, const std::vector<TypeRef>& types) {
  if (types.size() != 1) return std::nullopt;
  if (!types.front().is_primitive(PrimitiveKind::Any)) return types.front();
  if (member_schemas.size() < 2) return std::nullopt;
  // Comparing neighbours is enough, since equality carries along the chain.
  for (std::size_t i = 0; i + 1 < member_schemas.size(); ++i) {
    if (!(member_schemas[i] == member_schemas[i + 1])) return std::nullopt;
  }
  return types.front();
}

std::optional<TypeRef> lower_map_member(LoweringState& state, std::string_view name, const Schema& schema) {
  const Schema* value = additional_schema(schema);
  if (value == nullptr || value->reference) return std::nullopt;
  const std::string value_name = std::string(name) + "Value";
  // Of the values that are one variant or null, only an inline open map is handled. For a map X
  // whose value is a map of objects or null, the object is named XValueValue and the result is a
  // dict of optional dicts of it.
  if (const Schema* variant = sole_non_null_variant(*value)) {
    if (variant->reference || !is_open_map_schema(*variant)) return std::nullopt;
    std::optional<TypeRef> inner = lower_map_member(state, value_name, *variant);
    if (!inner) return std::nullopt;
    return string_dict(make_optional(std::move(*inner)));
  }
  const std::string module = naming::snake_name(value_name);
  if (const std::vector<Schema>* composition = one_of_else_any_of(*value)) {
    const bool has_null = has_null_variant(*composition);
    if (std::optional<DiscriminatedUnion> union_definition =
            build_discriminated_union(state, value_name, module, *value, docstring_text(value->description))) {
      state.definitions.emplace_back(std::move(*union_definition));
    } else {
      std::vector<TypeRef> types;
      // Passing the composition as both lists drops the nulls while each member keeps its own
      // index.
      extend_union_members(state, value_name, *composition, 0, *composition, types);
      push_alias(state, value_name, module, TypeRef::union_of(dedup_types(std::move(types))),
                 docstring_text(value->description));
    }
    TypeRef named = TypeRef::named(value_name);
    // The null left out of the alias is put back here, on the dict's value, and in the same way
    // for a discriminated union.
    return string_dict(has_null ? TypeRef::optional(std::move(named)) : std::move(named));
  }
  if (openapi::schema_is_object_model(*value)) {
    build_model(state, value_name, module, *value, docstring_text(value->description));
    return string_dict(TypeRef::named(value_name));
  }
  return std::nullopt;
}

std::optional<TypeRef> lower_array_items(LoweringState& state, std::string_view name, const Schema& schema) {
  if (!schema.items) return std::nullopt;
  const Schema& items = *schema.items;
  const std::string item_name = std::string(name) + "Item";
  if (!items.reference && first_type_is(items, "array")) {
    // Each level passes its own item name down, and a nullopt from the innermost level makes the
    // whole array nullopt.
    std::optional<TypeRef> inner = lower_array_items(state, item_name, items);
    if (!inner) return std::nullopt;
    return TypeRef::list(std::move(*inner));
  }
  const std::string module = naming::snake_name(item_name);
  // Tried before the reference test, so items that are a reference are offered as a union too.
  if (std::optional<DiscriminatedUnion> union_definition =
          build_discriminated_union(state, item_name, module, items, docstring_text(items.description))) {
    state.definitions.emplace_back(std::move(*union_definition));
    return TypeRef::list(TypeRef::named(item_name));
  }
  if (items.reference) return std::nullopt;
  if (openapi::schema_is_object_model(items)) {
    build_model(state, item_name, module, items, docstring_text(items.description));
    return TypeRef::list(TypeRef::named(item_name));
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(items)) {
    // Null-typed members are lowered with the rest here, so no optional is put on the list's
    // element.
    std::vector<TypeRef> types = lower_union_members(state, item_name, *composition, 0);
    push_alias(state, item_name, module, TypeRef::union_of(std::move(types)), docstring_text(items.description));
    return TypeRef::list(TypeRef::named(item_name));
  }
  return std::nullopt;
}

std::vector<TypeRef> lower_property_union_members(LoweringState& state, std::string_view parent,
                                                  std::span<const Schema> composition) {
  const VariantNameScope scope(*state.merge_memo, composition);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < composition.size(); ++i) {
    // Nulls are left out without a trace in the result, but `i` still counts them, so names do not
    // shift.
    if (!openapi::is_null_typed(composition[i])) {
      types.push_back(lower_union_member(state, parent, i, composition[i], composition));
    }
  }
  return types;
}

}  // namespace tolvane::ir
