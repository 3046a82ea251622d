// The type of a property, creating the definitions it needs.
#include "ir/types/property_type.h"

#include "base/departure.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/all_of_value.h"
#include "ir/types/annotated_composition.h"
#include "ir/types/bounded_depth.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/object_model.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_members.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

TypeRef any() { return TypeRef::primitive(PrimitiveKind::Any); }

// The definition is appended before the reference to it is returned, so a caller can use the name
// at once. Duplicates are not looked for here: two calls with one name append two definitions.
TypeRef push_enum(LoweringState& state, const std::string& name, const Schema& schema,
                  const std::vector<std::string>& values, std::optional<std::string> docstring) {
  state.definitions.emplace_back(
      enum_members(schema, name, values, std::move(docstring), state.departures, state.merge_memo.get()));
  return TypeRef::named(name);
}

// The reference is returned whether or not build_model appended anything. For a name still under
// construction it appends nothing, and the bare name is what lets a model refer to itself.
TypeRef push_model(LoweringState& state, const std::string& name, const Schema& schema,
                   std::optional<std::string> docstring) {
  build_model(state, name, naming::snake_name(name), schema, std::move(docstring));
  return TypeRef::named(name);
}

// On false no union has been appended under this name, so the caller may reuse it for an alias or
// a model. On true the caller makes the reference itself, since some wrap it in an optional or a
// list.
bool push_union(LoweringState& state, const std::string& name, const Schema& schema,
                std::optional<std::string> docstring) {
  std::optional<DiscriminatedUnion> built =
      build_discriminated_union(state, name, naming::snake_name(name), schema, std::move(docstring));
  if (!built) return false;
  state.definitions.emplace_back(std::move(*built));
  return true;
}

// The alias is made even for a list of one type; callers that want a lone type used directly try
// collapse_single_type first.
TypeRef push_union_alias(LoweringState& state, const std::string& name, std::vector<TypeRef> types,
                         std::optional<std::string> docstring) {
  push_alias(state, name, naming::snake_name(name), TypeRef::union_of(std::move(types)), std::move(docstring));
  return TypeRef::named(name);
}

// One value that is not text rejects the whole list: "a", "b" gives both texts, while "a", null
// gives none. An empty list gives an empty vector, which is not the same as none.
std::optional<std::vector<std::string>> all_string_values(const std::vector<json::Value>& values) {
  std::vector<std::string> texts;
  for (const json::Value& value : values) {
    if (!value.is_text()) return std::nullopt;
    texts.push_back(value.as_text());
  }
  return texts;
}

bool has_null_typed_member(std::span<const Schema> members) {
  for (const Schema& member : members) {
    if (openapi::is_null_typed(member)) return true;
  }
  return false;
}

// The one non-blank member of an allOf without references whose other members are blank.
const Schema* sole_substantive_all_of_member(const Schema& schema) {
  // The schema must add nothing of its own beside the allOf, or the member alone would not
  // describe it.
  if (has_properties(schema) || !additional_closed(schema) || !schema.all_of) return nullptr;
  const Schema* sole = nullptr;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) return nullptr;
    if (is_blank_schema(member)) continue;
    // A second non-blank member means that none is the sole one. Blank, object, blank gives the
    // object; object, object gives null, and so does a list of blanks only.
    if (sole != nullptr) return nullptr;
    sole = &member;
  }
  return sole;
}

// 2. An allOf that narrows a referenced string enum.
std::optional<TypeRef> narrowed_enum(LoweringState& state, const std::string& joined, const Schema& schema) {
  // The enum takes the property's joined name, not the name of the referenced one, because its
  // values may be fewer than those of the component.
  std::optional<Enum> built = lower_narrowed_enum(joined, schema, *state.component_schemas, state.departures,
                                                     state.merge_memo.get());
  if (!built) return std::nullopt;
  state.definitions.emplace_back(std::move(*built));
  return TypeRef::named(joined);
}

// 3. An allOf over a string component narrowed by one member's enum.
std::optional<TypeRef> enum_over_string_component(LoweringState& state, const std::string& joined,
                                                  const Schema& schema) {
  if (!schema.all_of) return std::nullopt;
  const std::vector<Schema>& members = *schema.all_of;
  // Finds the first reference wherever it stands in the list, so inline members may come before it
  // as well as after.
  std::size_t first = 0;
  while (first < members.size() && !members[first].reference) ++first;
  if (first == members.size()) return std::nullopt;
  const Schema* component = openapi::component_by_last_segment(state.component_schemas, *members[first].reference);
  // The component has to be a bare string. One with an enum of its own is left to narrowed_enum,
  // which the caller tries before this step.
  if (component == nullptr || !first_type_is(*component, "string") || component->enum_values ||
      has_properties(*component))
    return std::nullopt;
  // A second reference ends the attempt, as the values would then depend on more than one
  // component.
  for (std::size_t i = first + 1; i < members.size(); ++i) {
    if (members[i].reference) return std::nullopt;
  }
  const Schema* narrowing = nullptr;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) continue;
    // Each inline member must carry an enum, and only one may. A reference to a string plus an
    // enum of "a" and "b" gives an enum of those two; adding a member with just a description
    // gives none, and the property goes on to the later steps.
    if (!member.enum_values || has_properties(member) || narrowing != nullptr) return std::nullopt;
    narrowing = &member;
  }
  if (narrowing == nullptr) return std::nullopt;
  const std::optional<std::vector<std::string>> values = all_string_values(*narrowing->enum_values);
  if (!values) return std::nullopt;
  // The property's own description wins over the component's; the description of the narrowing
  // member is not consulted.
  return push_enum(state, joined, schema, *values,
                   docstring_text(schema.description ? schema.description : component->description));
}

// 5. A nullable map.
std::optional<TypeRef> nullable_map(LoweringState& state, const std::string& joined, const Schema& schema) {
  // Applies only to an object without declared properties whose additionalProperties is present
  // and not false. Anything else returns none, so that the caller's later steps see the schema
  // unchanged.
  if (!object_like(schema) || has_properties(schema) || !schema.additional_properties ||
      !openapi::schema_is_nullable(schema) || additional_is(schema, false))
    return std::nullopt;
  const Schema* value = additional_schema(schema);
  // No value schema to name, or one that already has a name through its reference: no definition
  // is needed here.
  if (value == nullptr || value->reference) return lower_open_map_without_null(schema);
  const std::string name = joined + "Value";
  // When the union cannot be built, control falls through to the object and array tests below, and
  // at last to the open map, instead of making an alias as schema_valued_map does.
  if (has_composition(*value) && push_union(state, name, *value, docstring_text(value->description))) {
    return string_dict(TypeRef::optional(TypeRef::named(name)));
  }
  if (schema_is_object_model(*value)) {
    return string_dict(TypeRef::optional(push_model(state, name, *value, docstring_text(value->description))));
  }
  if (first_type_is(*value, "array") && value->items && !value->items->reference &&
      schema_is_object_model(*value->items)) {
    const Schema& items = *value->items;
    return string_dict(
        TypeRef::optional(TypeRef::list(push_model(state, name + "Item", items, docstring_text(items.description)))));
  }
  return lower_open_map_without_null(schema);
}

// 8. A map whose additionalProperties is a schema.
std::optional<TypeRef> schema_valued_map(LoweringState& state, const std::string& normalised, const Schema& schema) {
  // None from here means only that no definition was made for the values; the caller then goes on
  // with the enum, object and plain map steps on the same schema.
  const Schema* value = additional_schema(schema);
  if (value == nullptr) return std::nullopt;
  const std::string name = normalised + "Value";
  // Declared properties make the object a model (its extra values kept as they come): a map of the enum would
  // refuse every declared property's own value.
  if (has_properties(schema) && schema_is_object_model(schema) && !has_composition(schema)) return std::nullopt;
  // Tested before the check on properties below, so an object with both declared properties and a
  // composition can still become a map of the enum.
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(*value)) {
    return string_dict(push_enum(state, name, *value, *values, docstring_text(value->description)));
  }
  if (has_properties(schema) || value->reference) return std::nullopt;
  // A value such as "string or null" needs no definition and becomes an optional of the plain
  // type. When the one real variant is an object model it is left for the composition step below,
  // which can give it a name.
  if (const Schema* variant = sole_non_null_variant(*value)) {
    if (!schema_is_object_model(*variant)) return string_dict(make_optional(lower_schema_type(*variant)));
  }
  if (const std::vector<Schema>* composition = one_of_else_any_of(*value)) {
    // A lone member without a discriminator is not tried as a discriminated union and goes
    // straight to the alias.
    if ((value->discriminator || composition->size() >= 2) &&
        push_union(state, name, *value, docstring_text(value->description))) {
      return string_dict(TypeRef::named(name));
    }
    std::vector<TypeRef> types = dedup_types(lower_property_union_members(state, name, *composition));
    TypeRef named = push_union_alias(state, name, std::move(types), docstring_text(value->description));
    // The null member is put on the reference to the alias, so the dict's values may be null
    // wherever the map is used.
    return string_dict(has_null_typed_member(*composition) ? TypeRef::optional(std::move(named)) : std::move(named));
  }
  if (const std::optional<RefWithDescription> found = all_of_ref_with_description(*value)) {
    // Only a component with declared properties that is not itself a map is lowered under the
    // value's name; for others the steps below decide.
    const Schema* component = openapi::component_by_last_segment(state.component_schemas, found->reference);
    if (component != nullptr && has_properties(*component) && !is_map_schema(*component)) {
      // As for any allOf reference: one already being lowered is referred to by its name.
      if (contains_name(state.names_in_progress, found->reference)) {
        return string_dict(TypeRef::named(openapi::schema_ref_type_name(found->reference)));
      }
      const Schema copy = *component;
      // The name must be on the list while the component is lowered. If one of its own properties
      // leads back to it, the check above finds the entry and answers with the name, where the
      // lowering would otherwise recurse without end. The pop afterwards leaves the list as it was
      // found, so a later sibling property can lower the same component again.
      state.names_in_progress.push_back(found->reference);
      TypeRef value_type = lower_all_of(state, name, copy, found->description);
      state.names_in_progress.pop_back();
      return string_dict(std::move(value_type));
    }
  }
  if (schema_is_object_model(*value)) {
    return string_dict(push_model(state, name, *value, docstring_text(value->description)));
  }
  if (first_type_is(*value, "array") && value->items && !value->items->reference &&
      schema_is_object_model(*value->items)) {
    const Schema& items = *value->items;
    return string_dict(TypeRef::list(push_model(state, name + "Item", items, docstring_text(items.description))));
  }
  return std::nullopt;
}

// 11. An array property.
std::optional<TypeRef> array_property(LoweringState& state, const std::string& joined, const Schema& schema) {
  // None hands the property back to the caller, whose remaining steps end in lower_schema_type, so
  // plain arrays need no branch here.
  if (!first_type_is(schema, "array") || !schema.items) return std::nullopt;
  const Schema& items = *schema.items;
  const std::string item_name = joined + "Item";
  const ComponentSchemas& components = *state.component_schemas;
  // a. A discriminator mapping without composition.
  if (!has_composition(items) && has_full_discriminator(items)) {
    // The union is kept local and not pushed through push_union, because the variants' fields are
    // replaced from the mapped components before it is appended.
    std::optional<DiscriminatedUnion> built = build_discriminated_union(
        state, item_name, naming::snake_name(item_name), items, docstring_text(items.description));
    if (built) {
      std::size_t i = 0;
      for (const auto& [value, reference] : items.discriminator->mapping) {
        // The mapping and the variants are walked side by side, and the mapping may be the longer
        // of the two; without this stop the index would run past the variants.
        if (i >= built->variants.size()) break;
        if (const Schema* component = openapi::component_by_last_segment(&components, reference)) {
          built->variants[i].fields =
              variant_fields(state, *component, built->discriminant, openapi::schema_ref_type_name(reference));
        }
        // Advances even when the component was not found, which keeps the two lists in step. With
        // three entries and the second one missing, variants 0 and 2 get new fields and variant 1
        // keeps those it was built with.
        ++i;
      }
      state.definitions.emplace_back(std::move(*built));
      return TypeRef::list(TypeRef::named(item_name));
    }
  }
  // b. Items by reference.
  const Schema* element = &items;
  if (items.reference) {
    const std::string& reference = *items.reference;
    // Only a pointer into a component stands for an inline schema; a whole component keeps its own name
    // (taking its schema here would copy the model under an item name, and recurse forever on a model that
    // lists itself).
    const Schema* pointed =
        openapi::ref_points_into_component(reference)
            ? openapi::resolve_undecoded_component_pointer(components, reference)
            : nullptr;
    // A pointer into a component that leads nowhere has no schema to lower and no component name
    // to use, so the elements accept anything.
    if (pointed == nullptr && openapi::ref_points_into_component(reference)) return TypeRef::list(any());
    if (openapi::ref_has_composition_step(reference)) return TypeRef::list(any());
    const Schema* component = openapi::component_by_last_segment(&components, reference);
    // A nullable component puts the null on the list's elements while the component keeps its own
    // name. This comes before the pointed schema is taken up, so it also decides for pointers.
    if (component != nullptr && openapi::schema_is_nullable(*component)) {
      return TypeRef::list(TypeRef::optional(TypeRef::named(openapi::schema_ref_type_name(reference))));
    }
    // From here on the target of the pointer is treated as if it had been written inline. For a
    // whole component element stays the items schema with its reference, which is why the object
    // branches below test for a reference before they make a model.
    if (pointed != nullptr) element = pointed;
  }
  const Schema& t = *element;
  // c. Arrays of arrays of a composition.
  if (first_type_is(t, "array") && t.items && has_composition(*t.items)) {
    // Property "grid" of "Order" gives the alias "OrderGridItemItem" and the type list of list of
    // that alias. The dereference of the composition below relies on the has_composition test just
    // made on the same schema.
    const Schema& inner = *t.items;
    const std::string name = joined + "ItemItem";
    TypeRef named = push_union_alias(state, name, lower_union_members(state, name, *one_of_else_any_of(inner), 0),
                                     docstring_text(inner.description));
    return TypeRef::list(TypeRef::list(std::move(named)));
  }
  // d. Arrays of arrays of objects.
  if (first_type_is(t, "array") && !t.reference && t.items && schema_is_object_model(*t.items)) {
    // Gets the whole array schema and the joined name without "Item". If it declines, the element
    // is still offered to the branches that follow.
    if (std::optional<TypeRef> type = lower_array_items(state, joined, schema)) return type;
  }
  // e. to g.
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(t)) {
    return TypeRef::list(push_enum(state, item_name, t, *values, docstring_text(t.description)));
  }
  if (const Schema* variant = sole_non_null_variant(t)) {
    return TypeRef::list(make_optional(variant->reference
                                           ? TypeRef::named(openapi::schema_ref_type_name(*variant->reference))
                                           : lower_schema_type(*variant)));
  }
  const std::vector<Schema>* composition = one_of_else_any_of(t);
  // Items that count as a map are kept out of the composition branch even when they have one. They
  // become a model here, or are handed back to the caller.
  if (is_map_schema(t) || composition == nullptr) {
    if (all_of_ref_with_description(t)) {
      if (std::optional<TypeRef> type = lower_all_of_ref(state, item_name, t)) return TypeRef::list(std::move(*type));
    }
    if (!t.reference && schema_is_object_model(t)) {
      TypeRef named = push_model(state, item_name, t, docstring_text(t.description));
      return TypeRef::list(openapi::schema_is_nullable(t) ? TypeRef::optional(std::move(named)) : std::move(named));
    }
    return std::nullopt;
  }
  // h. Items with a composition.
  const std::optional<std::string> docstring = docstring_text(t.description);
  // A composition of one object is that object: it becomes a model under the item name, but with
  // the description of the items schema around it.
  if (composition->size() == 1 && schema_is_object_model(composition->front())) {
    return TypeRef::list(push_model(state, item_name, composition->front(), docstring));
  }
  // The docstring is copied and not moved, because it is needed again for the alias when no union
  // can be built.
  if (push_union(state, item_name, t, docstring)) {
    TypeRef named = TypeRef::named(item_name);
    return TypeRef::list(openapi::schema_declares_null(t) ? TypeRef::optional(std::move(named)) : std::move(named));
  }
  std::vector<TypeRef> types = dedup_types(lower_property_union_members(state, item_name, *composition));
  TypeRef element_type = any();
  // When the members come down to one type the list uses it directly and no alias is appended;
  // otherwise the alias carries the item name and the docstring.
  if (std::optional<TypeRef> single = collapse_single_type(*composition, types)) {
    element_type = std::move(*single);
  } else {
    element_type = push_union_alias(state, item_name, std::move(types), docstring);
  }
  // Applied after the choice above, so the null lands on the element in both cases and not inside
  // the alias.
  if (has_null_variant(*composition)) element_type = make_optional(std::move(element_type));
  return TypeRef::list(std::move(element_type));
}

// 13c. Several members of which exactly one is not typed "null".
std::optional<TypeRef> sole_real_member(LoweringState& state, std::string_view parent, std::string_view property,
                                        const std::string& joined, const Schema& schema, const Schema& x) {
  // The union is built from the real member, but its docstring comes from the property's schema,
  // where the description of the whole composition stands. That is why none is passed to the
  // builder and it is set afterwards.
  if (std::optional<DiscriminatedUnion> built =
          build_discriminated_union(state, joined, naming::snake_name(joined), x, std::nullopt)) {
    built->docstring = docstring_text(schema.description);
    state.definitions.emplace_back(std::move(*built));
    return TypeRef::named(joined);
  }
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(x)) {
    return push_enum(state, joined, x, *values, std::nullopt);
  }
  // Starts over with the member in place of the property's schema and the same parent and
  // property, so its definitions get the same joined name.
  if (!x.reference && has_composition(x)) return lower_property_type(state, parent, property, x);
  if (first_type_is(x, "array") && x.items) {
    const Schema& j = *x.items;
    const std::string item_name = joined + "Item";
    if (j.reference) return TypeRef::list(TypeRef::named(openapi::schema_ref_type_name(*j.reference)));
    if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(j)) {
      return TypeRef::list(push_enum(state, item_name, j, *values, docstring_text(j.description)));
    }
    if (const Schema* variant = sole_non_null_variant(j)) {
      return TypeRef::list(make_optional(ref_or_lower(variant->reference, *variant)));
    }
    if (!has_composition(j) && schema_is_object_model(j)) {
      return TypeRef::list(push_model(state, item_name, j, docstring_text(j.description)));
    }
    if (const std::vector<Schema>* composition = one_of_else_any_of(j)) {
      // Either the union or the alias ends up under the item name, so the reference returned below
      // has a definition in both cases.
      if (!push_union(state, item_name, j, docstring_text(j.description))) {
        push_union_alias(state, item_name, lower_union_members(state, item_name, *composition, 0),
                         docstring_text(j.description));
      }
      return TypeRef::list(TypeRef::named(item_name));
    }
  }
  // Plain objects and scalars get here, and the caller goes on to its sole-variant step with the
  // same schema.
  return std::nullopt;
}

// 13. A composition.
TypeRef composition_property(LoweringState& state, std::string_view parent, std::string_view property,
                             const std::string& joined, const Schema& schema) {
  const std::vector<Schema>* composition = any_of_else_one_of(schema);
  if (composition == nullptr) return lower_schema_type(schema);
  const std::vector<Schema>& members = *composition;
  // A single closed object has no fields to model, so it gets the same open dict that a closed
  // object gets as a property.
  if (members.size() == 1 && is_closed_object_schema(members.front())) return string_dict(any());
  if (schema.discriminator || members.size() >= 2) {
    if (push_union(state, joined, schema, definition_docstring(schema.description))) return TypeRef::named(joined);
    // Reached when the union could not be built. A oneOf whose discriminator does not lack values
    // is left to the general lowering; the rest go on to the member-by-member steps.
    if (schema.discriminator && schema.one_of && !discriminator_lacks_values(schema)) return lower_schema_type(schema);
  }
  if (members.size() >= 2) {
    const Schema* x = nullptr;
    std::size_t real = 0;
    // The pointer ends at the last member not typed null, so it means something only when the
    // count is exactly one. Array and null give a count of 1 and the array is lowered alone;
    // string, array and null give 2 and the step is skipped.
    for (const Schema& member : members) {
      if (openapi::is_null_typed(member)) continue;
      ++real;
      x = &member;
    }
    if (real == 1) {
      if (std::optional<TypeRef> type = sole_real_member(state, parent, property, joined, schema, *x)) return *type;
    }
  }
  // The order matters: a reference keeps its own name, an object model gets the joined name, and
  // only then are schemas that constrain nothing, maps, and plain objects or arrays told apart. A
  // scalar matches none of these and falls to the next step.
  if (const Schema* v = sole_non_null_variant(schema)) {
    if (v->reference) return TypeRef::named(openapi::schema_ref_type_name(*v->reference));
    if (schema_is_object_model(*v)) return push_model(state, joined, *v, docstring_text(v->description));
    if (constrains_nothing_without_properties_key(*v)) return any();
    if (is_map_schema(*v)) {
      const Schema* value = additional_schema(*v);
      // Only an inline composition needs a definition for the map's values; a referenced or simple
      // value goes to lower_map_value.
      if (value != nullptr && !value->reference && has_composition(*value)) {
        const std::string name = joined + "Value";
        std::vector<TypeRef> types =
            dedup_types(lower_property_union_members(state, name, *one_of_else_any_of(*value)));
        return optional_string_dict(
            push_union_alias(state, name, std::move(types), docstring_text(value->description)));
      }
      return lower_map_value(*v);
    }
    if (first_type_is(*v, "object") || first_type_is(*v, "array")) return lower_nullable_schema(*v);
  }
  if (const Schema* primitive = sole_primitive_variant(schema)) return lower_schema_type(*primitive);
  // The returned types are dropped on purpose: the loop runs for the definitions it appends for
  // properties declared beside the composition. It precedes the model and the alias, so those
  // definitions come first in the list.
  for (const auto& [name, inner] : schema.properties.values) lower_property_type(state, joined, name, inner);
  if (members.size() == 1 && schema_is_object_model(members.front())) {
    const Schema& member = members.front();
    return push_model(state, joined, member,
                      docstring_text(schema.description ? schema.description : member.description));
  }
  std::vector<TypeRef> types = dedup_types(lower_union_members(state, joined, members, 0));
  // With one type left after removing duplicates an alias would only rename it, so the type is
  // returned as it is, and the property's description is then not attached to a definition.
  if (std::optional<TypeRef> single = collapse_single_type(members, types)) return std::move(*single);
  return push_union_alias(state, joined, std::move(types), docstring_text(schema.description));
}

// Declared ahead because the helpers above call lower_property_type, which calls this, while its
// body needs those same helpers.
TypeRef lower_property_type_at(LoweringState& state, std::string_view parent_name, std::string_view property_name,
                               const Schema& schema);

}  // namespace

// Nested lowering from sole_real_member and composition_property comes back through this function,
// so each such level is counted in state.property_depth. Calling lower_property_type_at directly
// from a helper would escape the count.
TypeRef lower_property_type(LoweringState& state, std::string_view parent_name, std::string_view property_name,
                            const Schema& schema) {
  return lower_within_depth(state.property_depth, schema,
                            [&] { return lower_property_type_at(state, parent_name, property_name, schema); });
}

namespace {

// Whether the property's type is its schema's own, and no type is made for it under the property's name: a
// reference, or a plain value with no allOf, map, enum, object, array or composition of its own. Most properties
// are one of these, and their name need not be made.
bool takes_schema_type_unnamed(const Schema& schema) {
  // These tests must precede the one for a reference: a reference with an allOf or
  // additionalProperties beside it still has to pass through the named steps.
  if (schema.all_of || schema.additional_properties || is_closed_object_schema(schema)) return false;
  if (schema.reference) return true;
  // This has to stay in line with the steps of lower_property_type_at. A shape that gains a named
  // step there but is still accepted here would never reach it.
  return !openapi::string_enum_values(schema) && !schema_is_object_model(schema) &&
         !(first_type_is(schema, "array") && schema.items) && !has_composition(schema);
}

TypeRef lower_property_type_at(LoweringState& state, std::string_view parent_name, std::string_view property_name,
                               const Schema& schema) {
  if (takes_schema_type_unnamed(schema)) return lower_schema_type(schema);
  // The name is the parent's followed by the property's in Pascal case: parent "Order" and
  // property "status" give "OrderStatus". The helpers add "Value" or "Item" to it for nested
  // definitions.
  const std::string joined = std::string(parent_name) + naming::pascal_case(property_name);
  // The steps run from the narrowest shape to the widest and the first answer wins. Both enum
  // steps come before the allOf and object steps, which could otherwise take the same allOf as a
  // reference or a model.
  if (std::optional<TypeRef> type = narrowed_enum(state, joined, schema)) return std::move(*type);
  if (std::optional<TypeRef> type = enum_over_string_component(state, joined, schema)) return std::move(*type);
  if (is_closed_object_schema(schema)) return string_dict(any());
  if (std::optional<TypeRef> type = nullable_map(state, joined, schema)) return std::move(*type);
  // A reference that gets this far has additionalProperties beside it, since a bare one has
  // returned already; once nullable_map has declined it, the reference decides.
  if (schema.reference && !schema.all_of) return lower_schema_type(schema);
  // The joined name split and capitalised again names the allOf and map shapes only; most properties are neither.
  if (schema.all_of || additional_schema(schema) != nullptr) {
    const std::string normalised = naming::pascal_words(joined);
    if (std::optional<TypeRef> type = lower_all_of_ref(state, normalised, schema)) return std::move(*type);
    // Here the reference has an allOf beside it that lower_all_of_ref did not take.
    if (schema.reference) return lower_schema_type(schema);
    if (std::optional<TypeRef> type = schema_valued_map(state, normalised, schema)) return std::move(*type);
  }
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(schema)) {
    return push_enum(state, joined, schema, *values, docstring_text(schema.description));
  }
  // Read as an object it would be an empty model that refuses every payload of the composition.
  if (const std::optional<Schema> composition = annotated_composition(schema);
      composition && departs(state.departures, base::Departure::kAnnotatedCompositionProperty)) {
    // The rewritten schema passes through the steps again under the same names, so its types are
    // named as if the property had declared the composition directly. The direct call adds no
    // level to the depth count.
    return lower_property_type_at(state, parent_name, property_name, *composition);
  }
  if (schema_is_object_model(schema) && !has_composition(schema)) {
    // An allOf that holds just one reference adds no fields to it, so a model under the joined
    // name is made only when the schema declares properties as well.
    const bool single_ref_all_of =
        schema.all_of && schema.all_of->size() == 1 && schema.all_of->front().reference.has_value();
    if (!single_ref_all_of || has_properties(schema)) {
      // An allOf can look like an object and still stand for a plain value; that type is used
      // before a model is made.
      if (std::optional<TypeRef> value = all_of_value_type(schema, *state.component_schemas, nullable_chains(state))) {
        return std::move(*value);
      }
      std::optional<std::string> docstring;
      // When a single member supplies the whole content, the property's description is not passed
      // on as the model's docstring.
      if (sole_substantive_all_of_member(schema) == nullptr) docstring = docstring_text(schema.description);
      return push_model(state, joined, schema, std::move(docstring));
    }
  }
  if (std::optional<TypeRef> type = array_property(state, joined, schema)) return std::move(*type);
  // Maps are tested before compositions, so a schema that is both is lowered as a map.
  if (is_map_schema(schema)) return lower_schema_type(schema);
  if (has_composition(schema)) return composition_property(state, parent_name, property_name, joined, schema);
  return lower_schema_type(schema);
}

}  // namespace
}  // namespace tolvane::ir
