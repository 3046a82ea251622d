// The fields of an object member of a union.
#include "ir/types/union_member_fields.h"

#include "base/departure.h"
#include "ir/types/field_python_name.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/null_admission.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "naming/spelled_enum_names.h"
#include "naming/words.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Turns the properties of an object member of a union into model fields, appended to the caller's
// list in the order of the property map. The type of each property is chosen first, then widened
// for null, and the flags are set from the schema and that type. Inline objects, compositions and
// enums are referred to by a name joined from parent and key. Without a parent no such name is
// made, and they are lowered in place.
std::string joined(std::string_view parent, std::string_view key, std::string_view suffix) {
  return std::string(parent) + naming::pascal_case(key) + std::string(suffix);
}

TypeRef member_property_type(const Schema& property, std::string_view key,
                             const std::optional<std::string_view>& parent, const base::DepartureOptions& departures) {
  // Comes first so that a property with a single non-null variant takes that variant's type,
  // before the composition test further down can give it a name of its own.
  if (const Schema* sole = sole_non_null_variant(property)) {
    if (is_open_map_schema(*sole)) return lower_map_value(*sole);
    if (sole->items && parent) {
      const Schema& items = *sole->items;
      if (items.one_of || items.any_of || (!items.reference && openapi::schema_is_object_model(items))) {
        // With parent "Cat" and key "toys" this gives List[Named(CatToysItem)]. Nothing here
        // defines that type, so the spelling has to agree with its definition.
        return TypeRef::list(TypeRef::named(joined(*parent, key, "Item")));
      }
    }
    return lower_schema_type(*sole);
  }
  if (is_open_map_schema(property) && openapi::schema_is_nullable(property)) {
    // The map's own null is left out of this type; push_property_fields still makes the field
    // optional from the same nullness test.
    return lower_open_map_without_null(property);
  }
  // Referenced items already have a name, so only inline ones are named after the parent.
  if (first_type_is(property, "array") && property.items && !property.items->reference &&
      (openapi::schema_is_object_model(*property.items) || has_composition(*property.items))) {
    if (parent) return TypeRef::list(TypeRef::named(joined(*parent, key, "Item")));
    return lower_schema_type(property);
  }
  // An allOf of one reference beside annotations is that reference, as it is in the model that declares it.
  if (departs(departures, base::Departure::kUnwrittenVariantPropertyType) && property.all_of &&
      property.all_of->size() == 1 && property.all_of->front().reference && !has_properties(property) &&
      !property.one_of && !property.any_of && !openapi::string_enum_values(property)) {
    // When the departure is off, such a property goes on to the tests below instead.
    return lower_schema_type(property);
  }
  if (has_composition(property) || openapi::string_enum_values(property) || openapi::schema_is_object_model(property)) {
    if (parent) return TypeRef::named(joined(*parent, key, ""));
    return lower_schema_type(property);
  }
  return lower_schema_type(property);
}

}  // namespace

void push_property_fields(const openapi::SchemaMap& properties, std::string_view skip_name,
                          const std::vector<std::string>& required_names,
                          const std::optional<std::string_view>& parent_name, const base::DepartureOptions& departures,
                          std::vector<ModelField>& fields) {
  const NameLookup required(required_names);
  for (const auto& [key, property] : properties) {
    // The skipped key gets no field, even if it is listed as required.
    if (key == skip_name) continue;
    ModelField field;
    field.wire_name = key;
    // Being listed as required is not enough: a one-way property is never required, and so becomes
    // optional below.
    field.required = required.contains(key) && !one_way_property(property);
    const openapi::Box<std::string>& picked = property.property_name.pick();
    if (picked) {
      const std::string_view trimmed = platform::trim_white_space(*picked);
      // A name made only of white space leaves the override unset.
      if (!trimmed.empty()) field.name_override = std::string(trimmed);
    }
    // Called once the wire name and any override are in the field it receives.
    name_field(field, key, departures);
    field.type_ref = admit_null_within(property, member_property_type(property, key, parent_name, departures), {});
    field.example = example_literal(property);
    const bool nullable = openapi::schema_is_nullable(property);
    // Needs field.required and field.type_ref, so both are set earlier. A property not listed as
    // required is optional even when it does not admit null.
    field.optional = nullable || !field.required || null_needs_optional(property, field.type_ref, {});
    // Narrower than optional: a nullable property that is not read-only leaves this false.
    field.nullable = nullable && read_only_true(property);
    field.closed_empty_object = is_closed_empty_object(property);
    // Deprecation beside a reference or an allOf is not carried over to the field.
    field.deprecated = property.deprecated && !property.reference && !property.all_of;
    fields.push_back(std::move(field));
  }
}

}  // namespace tolvane::ir
