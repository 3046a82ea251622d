// One schema that becomes a named type of the SDK.
#include "ir/types/named_schema.h"

#include "ir/types/all_of_description.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "ir/types/null_admission.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/object_model.h"
#include "ir/types/property_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_members.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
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


// 1. An allOf that only wraps a reference to a scalar component.
const Schema* scalar_all_of_target(const Schema& schema, const ComponentSchemas& components) {
  // The wrapper must bring no type, properties or reference of its own, since the alias made from
  // the component would drop them.
  if (schema.ty || has_properties(schema) || schema.reference || !schema.all_of) return nullptr;
  const Schema* referenced = nullptr;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      // A second reference ends the match, because an alias can stand for only one scalar.
      if (referenced != nullptr) return nullptr;
      referenced = &member;
      continue;
    }
    // Any of these keywords in an inline member could change the resulting type, so the member
    // blocks the match. A member holding just a description does not.
    if (member.ty || has_properties(member) || member.items || member.all_of || member.one_of || member.any_of ||
        member.enum_values || member.const_value || member.additional_properties)
      return nullptr;
  }
  if (referenced == nullptr) return nullptr;
  const Schema* component = openapi::component_by_last_segment(&components, *referenced->reference);
  if (component == nullptr || !component->ty || component->enum_values || component->reference) return nullptr;
  // The type is judged past any null, so a component typed null and string counts as a string. The
  // null itself is put back by lower_named_schema, which checks both the component and the
  // wrapper.
  const std::optional<std::string_view> first = openapi::first_non_null_type(*component);
  if (!first || !openapi::is_primitive_type_word(*first)) {
    return nullptr;
  }
  return component;
}

// Lowers the members that are not null, removes duplicate types and pushes one alias. How many
// types remain, how many members there were and whether one was null decide the target: a string
// beside a null gives an optional string, while a string beside an integer gives a union of the
// two.
void union_alias(LoweringState& state, const std::string& name, const std::string& module,
                 std::optional<std::string> docstring, const Schema& schema, std::span<const Schema> members) {
  const ComponentSchemas& components = *state.component_schemas;
  const VariantNameScope scope(*state.merge_memo, members);
  std::vector<TypeRef> types;
  std::size_t non_null_members = 0;
  bool null_member = false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (openapi::is_null_typed(members[i])) {
      null_member = true;
      continue;
    }
    ++non_null_members;
    // The index counts null members too, so it is the member's place in the document's list and
    // not its place in `types`.
    types.push_back(lower_union_member(state, name, i, members[i], members));
  }
  types = dedup_types(std::move(types));
  TypeRef target = TypeRef::union_of({});
  if (null_member) {
    target = types.size() == 1 ? make_optional(std::move(types.front())) : TypeRef::union_of(std::move(types));
  } else if (types.size() == 1 && non_null_members == 1) {
    // Only a union written with a single member collapses to that member's type. Two members that
    // deduplicate to one type have a count of 2 and take the last branch instead.
    target = schema_or_ref_chain_nullable(schema, components, nullable_chains(state))
                 ? make_optional(std::move(types.front()))
                 : std::move(types.front());
  } else {
    bool some_not_plain = false;
    for (const Schema& member : members) some_not_plain = some_not_plain || !is_plain_primitive_schema(member);
    target = TypeRef::union_of(std::move(types));
    // The optional wrapper needs two things here: null admitted by the schema or its reference
    // chain, and at least one member that is not a plain primitive.
    if (schema_or_ref_chain_nullable(schema, components, nullable_chains(state)) && some_not_plain) {
      target = make_optional(std::move(target));
    }
  }
  // Pushed last, so that definitions added while the members were lowered stand before the alias
  // that names them.
  push_alias(state, name, module, std::move(target), std::move(docstring));
}

// 4. Compositions; false when the step does not apply.
bool lower_composition(LoweringState& state, const std::string& name, const std::string& module,
                       const std::optional<std::string>& docstring, const Schema& schema) {
  // An open map may carry a oneOf or anyOf as well. Returning false leaves it to lower_map, which
  // runs next.
  if (is_open_map_schema(schema)) return false;
  const std::vector<Schema>* composition = one_of_else_any_of(schema);
  if (composition == nullptr) return false;
  const std::vector<Schema>& members = *composition;
  bool required_only = true;
  for (const Schema& member : members) {
    required_only = required_only && !member.reference && !has_properties(member) && required_non_empty(member);
  }
  if (required_only) {
    // Members that only list required names give no types, so the schema's own properties are
    // lowered here. The returned type is dropped; the call counts for what it adds to the state.
    for (const auto& [key, property] : schema.properties.values) lower_property_type(state, name, key, property);
  }
  auto member_docstring = [&](const Schema& member) {
    std::optional<std::string> own = docstring_text(member.description);
    return own ? own : docstring;
  };
  // A lone inline member is no real choice, so it is lowered as the object it describes instead of
  // as a union of one.
  if (members.size() == 1 && !members.front().reference &&
      (has_properties(members.front()) || members.front().all_of)) {
    const Schema& member = members.front();
    // The member becomes a model only when it requires at least one name. Otherwise the name turns
    // into an alias of Any, and the properties are lowered just for their effect on the state.
    if (required_non_empty(member)) {
      build_model(state, name, module, member, member_docstring(member));
    } else {
      for (const auto& [key, property] : member.properties.values) lower_property_type(state, name, key, property);
      push_alias(state, name, module, TypeRef::union_of({TypeRef::primitive(PrimitiveKind::Any)}), docstring);
    }
    return true;
  }
  if (members.size() >= 2) {
    // `sole` ends up as the last member that is not null, so it means something only when `real`
    // is 1. For a null beside an object, `real` is 1 and `sole` is the object; with two objects
    // the composition goes on to union_alias.
    const Schema* sole = nullptr;
    std::size_t real = 0;
    for (const Schema& member : members) {
      if (openapi::is_null_typed(member)) continue;
      ++real;
      sole = &member;
    }
    if (real == 1 && !sole->reference && (has_properties(*sole) || sole->all_of) && required_non_empty(*sole)) {
      build_model(state, name, module, *sole, member_docstring(*sole));
      return true;
    }
  }
  union_alias(state, name, module, docstring, schema, members);
  return true;
}

// 5. Maps without allOf; false when the step does not apply.
bool lower_map(LoweringState& state, const std::string& name, const std::string& module,
               const std::optional<std::string>& docstring, const Schema& schema) {
  if (!is_open_map_schema(schema) || schema.all_of) return false;
  // Aliases the map as lowered in one piece. It serves maps without a schema for their values, and
  // maps whose values need no named type of their own.
  auto plain = [&]() {
    TypeRef type = lower_schema_type(schema);
    if (openapi::schema_is_nullable(schema)) type = make_optional(std::move(type));
    push_alias(state, name, module, std::move(type), docstring);
  };
  const Schema* value = additional_schema(schema);
  if (value == nullptr) {
    plain();
    return true;
  }
  // A value the document lets be null parses as None, whatever model or union the value lowers to.
  auto alias_dict = [&](TypeRef value_type) {
    // Null is admitted only inside the dictionary here; the map's own null adds no optional around
    // it. The value's definition must already be in the state, because the check looks the name up
    // there to see whether its alias takes None and would otherwise add a second optional.
    push_alias(state, name, module, admit_null_within(schema, string_dict(std::move(value_type)), state),
               docstring);
    return true;
  };
  const std::string value_name = name + "Value";
  if (openapi::schema_is_object_model(*value)) {
    build_model(state, value_name, naming::snake_name(value_name), *value, docstring_text(value->description));
    return alias_dict(TypeRef::named(value_name));
  }
  // For a map named Prices whose values are arrays of a union, the union becomes PricesValueItem
  // and Prices becomes a dictionary of lists of PricesValueItem. The list itself gets no name.
  if (first_type_is(*value, "array") && value->items && has_composition(*value->items)) {
    const Schema& items = *value->items;
    const std::string item_name = name + "ValueItem";
    std::vector<TypeRef> types = dedup_types(lower_union_members(state, item_name, *one_of_else_any_of(items), 0));
    push_alias(state, item_name, naming::snake_name(item_name), TypeRef::union_of(std::move(types)),
               docstring_text(items.description));
    return alias_dict(TypeRef::list(TypeRef::named(item_name)));
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(*value)) {
    std::vector<TypeRef> types = dedup_types(lower_union_members(state, value_name, *composition, 0));
    push_alias(state, value_name, naming::snake_name(value_name), TypeRef::union_of(std::move(types)),
               docstring_text(value->description));
    return alias_dict(TypeRef::named(value_name));
  }
  plain();
  return true;
}

// 14. Arrays; false when the step goes on to the last one.
bool lower_array(LoweringState& state, const std::string& name, const Schema& schema) {
  // The branches below define or lower the item type first and then alias the list. A false result
  // sends the caller to its last step, which lowers the array as a whole.
  if (!first_type_is(schema, "array") || !schema.items) return false;
  const ComponentSchemas& components = *state.component_schemas;
  const Schema& items = *schema.items;
  const std::string item_name = name + "Item";
  const std::string item_module = naming::snake_name(item_name);
  const std::string module = naming::snake_name(name);
  const std::optional<std::string> docstring = definition_docstring(schema.description);
  auto alias_list = [&](TypeRef element, bool optional_when_nullable) {
    // Null items are admitted inside the list. Null for the array itself becomes an optional
    // around the list only where the branch asks for it.
    TypeRef list = admit_null_within(schema, TypeRef::list(std::move(element)), state);
    if (optional_when_nullable && schema_or_ref_chain_nullable(schema, components, nullable_chains(state))) {
      list = make_optional(std::move(list));
    }
    push_alias(state, name, module, std::move(list), docstring);
    return true;
  };
  // Tried before the union branch further down, which could also match these items but would lower
  // them without the discriminator.
  if (std::optional<DiscriminatedUnion> built =
          build_discriminated_union(state, item_name, item_module, items, std::nullopt)) {
    state.definitions.emplace_back(std::move(*built));
    return alias_list(TypeRef::named(item_name), true);
  }
  if (std::optional<TypeRef> type = lower_all_of_ref(state, item_name, items)) {
    return alias_list(std::move(*type), false);
  }
  // A referenced item already has a named type, so no item definition is made.
  if (items.reference) return false;
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(items)) {
    state.definitions.emplace_back(
        enum_members(items, item_name, *values, docstring_text(items.description), state.departures,
                     state.merge_memo.get()));
    return alias_list(TypeRef::named(item_name), false);
  }
  if (const auto members = union_members_with_null(items); members && members->first.size() >= 2) {
    // The items run through the full sequence of steps under the item name, so a union in an array
    // is lowered by the same rules as a named one.
    lower_named_schema(state, item_name, items);
    return alias_list(TypeRef::named(item_name), false);
  }
  if (openapi::schema_is_object_model(items)) {
    build_model(state, item_name, item_module, items, docstring_text(items.description));
    return alias_list(TypeRef::named(item_name), false);
  }
  if (first_type_is(items, "array")) {
    if (std::optional<TypeRef> type = lower_array_items(state, item_name, items)) {
      return alias_list(std::move(*type), true);
    }
  }
  return false;
}

}  // namespace

// The steps are tried in order and the first that fits returns. A schema can fit several, so
// moving a step changes the definition it gets. Nested types are appended before the definition
// that uses them.
void lower_named_schema(LoweringState& state, std::string_view type_name, const Schema& schema) {
  const ComponentSchemas& components = *state.component_schemas;
  const std::string name(type_name);
  const std::string module = naming::snake_name(name);
  const std::optional<std::string> docstring = definition_docstring(schema.description);

  // Taken before the allOf steps, so that the alias holds the scalar type itself and not the name
  // of the component.
  if (const Schema* scalar = scalar_all_of_target(schema, components)) {
    // A null the scalar component admits passes the allOf too.
    TypeRef target = lower_schema_type(*scalar);
    if (openapi::schema_declares_null(*scalar) || openapi::schema_declares_null(schema)) {
      target = make_optional(std::move(target));
    }
    push_alias(state, name, module, std::move(target), docstring);
    return;
  }
  if (schema.one_of && schema.discriminator) {
    for (const auto& [value, reference] : schema.discriminator->mapping) {
      // A mapping value without a slash, such as Cat in place of #/components/schemas/Cat, is not
      // a reference path. One such entry is enough to make the whole type an alias of Any.
      if (reference.find('/') == std::string::npos) {
        push_alias(state, name, module, TypeRef::primitive(PrimitiveKind::Any), docstring);
        return;
      }
    }
  }
  // Has to come before lower_composition, which would turn the same oneOf into a plain union.
  if (std::optional<DiscriminatedUnion> built = build_discriminated_union(state, name, module, schema, docstring)) {
    state.definitions.emplace_back(std::move(*built));
    return;
  }
  if (lower_composition(state, name, module, docstring, schema)) return;
  if (lower_map(state, name, module, docstring, schema)) return;
  // Comes before the step for simple types, which would otherwise take a string schema with listed
  // values and alias it.
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(schema)) {
    state.definitions.emplace_back(
        enum_members(schema, name, *values, docstring, state.departures, state.merge_memo.get()));
    return;
  }
  // `declared` separates a missing `properties` keyword from an empty one. Without the keyword the
  // object is a free dictionary; with an empty one it goes on to the steps below.
  if (!schema.reference && !has_properties(schema) && !schema.all_of && !schema.additional_properties &&
      schema.ty && first_type_is(schema, "object") && !schema.properties.declared) {
    push_alias(state, name, module, string_dict(TypeRef::primitive(PrimitiveKind::Any)), docstring);
    return;
  }
  if (is_closed_object_schema(schema)) {
    push_alias(state, name, module, string_dict(TypeRef::primitive(PrimitiveKind::Any)), docstring);
    return;
  }
  if (is_null_only_schema(schema)) {
    push_alias(state, name, module, TypeRef::optional(TypeRef::primitive(PrimitiveKind::Any)), docstring);
    return;
  }
  if (schema.ty) {
    const std::optional<std::string_view> first = openapi::first_non_null_type(schema);
    // A type list of string and null is judged by string and aliased here as an optional string.
    // Arrays and objects go on, since they may need nested definitions.
    if (first && !openapi::is_container_type_word(*first)) {
      push_alias(state, name, module, lower_with_nullable(schema, components, nullable_chains(state)), docstring);
      return;
    }
  }
  // An allOf holding just a reference to Pet becomes an alias of Pet, not a new model. An object
  // type without the `properties` keyword is excluded and reaches build_model.
  if (!schema.additional_properties && !has_properties(schema) &&
      !(is_object_schema(schema) && !schema.properties.declared) && schema.all_of && schema.all_of->size() == 1 &&
      schema.all_of->front().reference) {
    TypeRef target = TypeRef::named(openapi::schema_ref_type_name(*schema.all_of->front().reference));
    // A null the referenced component admits passes the allOf too.
    if (openapi::schema_declares_null(schema) ||
        schema_or_ref_chain_nullable(schema.all_of->front(), components, nullable_chains(state))) {
      target = make_optional(std::move(target));
    }
    push_alias(state, name, module, std::move(target), docstring);
    return;
  }
  if (const std::optional<RefWithDescription> found = all_of_ref_with_description(schema)) {
    if (const Schema* component = openapi::component_by_last_segment(&components, found->reference)) {
      const Schema copy = *component;
      // The component's content is lowered again under this name, so that it can carry the
      // description found beside the reference. Maps, bare objects and string enums are passed
      // over and go on to the next step.
      if (!is_map_schema(copy) && !is_bare_object_schema(copy) && !openapi::string_enum_values(copy) &&
          (has_composition(copy) || has_properties(copy) || is_object_schema(copy) || copy.all_of)) {
        lower_all_of(state, name, copy, found->description);
        return;
      }
    }
  }
  if (schema.all_of || has_properties(schema) || is_object_schema(schema)) {
    // build_model may still push an alias, when the allOf stands for a value no class can extend,
    // and it pushes nothing for a name whose model is already being built.
    build_model(state, name, module, schema, all_of_description(docstring, schema, components));
    return;
  }
  if (lower_array(state, name, schema)) return;
  // The catch-all: bare references, arrays with simple or referenced items and schemas without a
  // type end here, so a schema that fits no earlier step still gets a definition.
  push_alias(state, name, module, lower_with_nullable(schema, components, nullable_chains(state)), docstring);
}

}  // namespace tolvane::ir
