// allOf wrappers.
#include "ir/types/all_of_lowering.h"

#include "ir/types/all_of_value.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "ir/types/named_schema.h"
#include "ir/types/null_admission.h"
#include "ir/types/object_model.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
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

// The type expression of the schema; a null its array items or map values admit reaches their type, since the
// referring field sees only the reference.
TypeRef plain_type(const LoweringState& state, const Schema& schema) {
  // Inner nulls are admitted first and the whole type is made optional afterwards, so a nullable
  // array of nullable items keeps both.
  TypeRef type = admit_null_within(schema, lower_schema_type(schema), state);
  return schema_or_ref_chain_nullable(schema, *state.component_schemas, nullable_chains(state))
             ? make_optional(std::move(type))
             : type;
}

}  // namespace

std::optional<RefWithDescription> all_of_ref_with_description(const Schema& schema) {
  if (!schema.all_of || schema.all_of->size() < 2) return std::nullopt;
  const Schema* referenced = nullptr;
  const Schema* described = nullptr;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      // Two references would leave it open which type the wrapper stands for, so the shape is
      // refused.
      if (referenced != nullptr) return std::nullopt;
      referenced = &member;
      continue;
    }
    if (!constrains_nothing(member)) return std::nullopt;
    if (described == nullptr && member.description) described = &member;
  }
  if (referenced == nullptr) return std::nullopt;
  RefWithDescription result{*referenced->reference, schema.description};
  // The wrapper's own description comes first, then that of the first member that has one.
  if (!result.description && described != nullptr) result.description = described->description;
  return result;
}

std::optional<TypeRef> lower_all_of_ref(LoweringState& state, std::string_view name, const Schema& schema) {
  std::optional<RefWithDescription> found = all_of_ref_with_description(schema);
  if (!found) return std::nullopt;
  const Schema* component = openapi::component_by_last_segment(state.component_schemas, found->reference);
  if (component == nullptr) return std::nullopt;
  // Breaks cycles: a component already being lowered further up the call chain is answered with
  // its own type name instead of being entered again, which would recurse without end.
  if (contains_name(state.names_in_progress, found->reference)) {
    return TypeRef::named(openapi::schema_ref_type_name(found->reference));
  }
  // A component that only refers on, to a value such as a string or an array, gives no model: Python cannot build
  // one on a value, and no payload would fit it.
  if (component->reference) {
    if (std::optional<TypeRef> value = all_of_value_type(schema, *state.component_schemas, nullable_chains(state))) {
      return value;
    }
  }
  const Schema copy = *component;
  // Marks the reference for the cycle check above while its component is lowered. The push and pop
  // must stay paired around the call, or later uses of the same reference would be taken for a
  // cycle.
  state.names_in_progress.push_back(found->reference);
  TypeRef type = lower_all_of(state, name, copy, std::move(found->description));
  state.names_in_progress.pop_back();
  return type;
}

TypeRef lower_all_of(LoweringState& state, std::string_view name, const Schema& schema,
                     std::optional<std::string> description) {
  const ComponentSchemas& components = *state.component_schemas;
  const Schema* s = &schema;
  // 1. Peel allOf wrappers around one inline member.
  while (!has_properties(*s) && additional_closed(*s) && s->all_of) {
    const Schema* sole = nullptr;
    bool stop = false;
    for (const Schema& member : *s->all_of) {
      if (!member.reference && is_blank_schema(member)) continue;
      if (sole != nullptr) {
        stop = true;
        break;
      }
      sole = &member;
    }
    if (stop || sole == nullptr || sole->reference) break;
    s = sole;
    // The description passed in belongs to the wrapper, so once a layer is peeled the docstring
    // comes from the inner schema.
    description.reset();
  }
  // 2. The docstring.
  std::optional<std::string> docstring = docstring_text(description);
  if (!docstring) docstring = docstring_text(s->description);
  const std::string type_name(name);

  // 3. String enum.
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(*s)) {
    state.definitions.emplace_back(enum_members(*s, type_name, *values, std::move(docstring), state.departures,
                                                  state.merge_memo.get()));
    return TypeRef::named(type_name);
  }
  // Settled before the composition step, so an open map without properties is lowered as a map
  // even when it also has a composition.
  const bool is_map = object_like(*s) && !has_properties(*s) && additional_open(*s);
  // 4. Composition.
  if (!is_map && has_composition(*s)) {
    // Works on a copy so that the caller's description can replace the schema's own without
    // altering the source document.
    Schema copy = *s;
    if (description) copy.description = description;
    lower_named_schema(state, type_name, copy);
    return TypeRef::named(type_name);
  }
  // 5. Map; 6. open empty object.
  if (is_map) return plain_type(state, *s);
  // An object that says nothing about its properties or additional ones stays a plain type;
  // without this step it would reach the end and become a model with no fields.
  if (!s->additional_properties && !has_properties(*s) && !s->reference && !s->all_of && object_like(*s)) {
    return plain_type(state, *s);
  }
  // 7. Other types.
  if (!s->all_of && !has_properties(*s) && s->ty && openapi::first_non_null_type(*s) &&
      !first_type_is(*s, "object")) {
    if (first_type_is(*s, "array") && s->items) {
      // Items that are an allOf of one reference and describing members get a type named after the
      // list, so "Order" yields "OrderItem". Any other items give none here and fall through to
      // the plain type.
      if (std::optional<TypeRef> item = lower_all_of_items(state, type_name, *s->items)) {
        TypeRef list = list_of(std::move(*item));
        // This path bypasses plain_type, so the array's own null has to be applied here.
        return schema_or_ref_chain_nullable(*s, components, nullable_chains(state)) ? make_optional(std::move(list))
                                                                                   : list;
      }
    }
    return plain_type(state, *s);
  }
  // 9. A model.
  build_model(state, type_name, naming::snake_name(type_name), *s, std::move(docstring));
  // The model itself is handed over through the state; the caller receives only a reference by
  // name.
  return TypeRef::named(type_name);
}

std::optional<TypeRef> lower_all_of_items(LoweringState& state, std::string_view name, const Schema& items) {
  return lower_all_of_ref(state, std::string(name) + "Item", items);
}

std::optional<TypeRef> lower_scoped_all_of(OperationLoweringContext& context, std::string_view name,
                                           const Schema& schema, std::optional<std::string> description) {
  if (context.component_schemas == nullptr) return std::nullopt;
  LoweringState scope = scoped_state(context);
  TypeRef type = lower_all_of(scope, name, schema, std::move(description));
  // A type that needed no definition is dropped and reported as none, so the caller must lower the
  // schema another way. Definitions move to the context only after this check.
  if (scope.definitions.empty()) return std::nullopt;
  for (TypeDefinition& definition : scope.definitions) context.definitions.push_back(std::move(definition));
  return type;
}

}  // namespace tolvane::ir
