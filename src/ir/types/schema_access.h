// Small reads of a schema that every type lowering step asks: properties, additionalProperties, the type
// word, the composition, required names and the discriminated flag.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "openapi/model/schema.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::ir {

inline bool has_properties(const openapi::Schema& schema) { return !schema.properties.values.empty(); }

inline const openapi::Schema* additional_schema(const openapi::Schema& schema) {
  if (!schema.additional_properties) return nullptr;
  const auto* boxed = std::get_if<openapi::kAdditionalPropertiesSchema>(&*schema.additional_properties);
  return boxed != nullptr && *boxed ? &**boxed : nullptr;
}

inline bool additional_is(const openapi::Schema& schema, bool value) {
  if (!schema.additional_properties) return false;
  const bool* flag = std::get_if<openapi::kAdditionalPropertiesBool>(&*schema.additional_properties);
  return flag != nullptr && *flag == value;
}

// additionalProperties true or a schema.
inline bool additional_open(const openapi::Schema& schema) {
  return additional_is(schema, true) || additional_schema(schema) != nullptr;
}

// additionalProperties absent or false.
inline bool additional_closed(const openapi::Schema& schema) {
  return !schema.additional_properties || additional_is(schema, false);
}

inline bool first_type_is(const openapi::Schema& schema, std::string_view word) {
  const std::optional<std::string_view> first = openapi::first_non_null_type(schema);
  return first && *first == word;
}

inline bool object_like(const openapi::Schema& schema) { return !schema.ty || first_type_is(schema, "object"); }

inline std::span<const openapi::Schema> members_of(const openapi::Box<std::vector<openapi::Schema>>& list) {
  if (!list) return {};
  return std::span<const openapi::Schema>(*list);
}

// The oneOf, else the anyOf; null without either.
inline const std::vector<openapi::Schema>* one_of_else_any_of(const openapi::Schema& schema) {
  if (schema.one_of) return &*schema.one_of;
  if (schema.any_of) return &*schema.any_of;
  return nullptr;
}

// The anyOf, else the oneOf.
inline const std::vector<openapi::Schema>* any_of_else_one_of(const openapi::Schema& schema) {
  if (schema.any_of) return &*schema.any_of;
  if (schema.one_of) return &*schema.one_of;
  return nullptr;
}

inline bool has_composition(const openapi::Schema& schema) { return schema.one_of || schema.any_of; }

// The names of a listed `required` (none for an unlisted one).
inline const std::vector<std::string>& required_of(const openapi::Schema& schema) { return schema.required.names(); }
inline bool required_non_empty(const openapi::Schema& schema) {
  return schema.required.is_listed() && !schema.required.names().empty();
}

inline bool contains_name(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

// The discriminated extension pair: unset counts as on, only an explicit false switches it off.
inline bool discriminated_flag_on(const openapi::Schema& schema) {
  const std::optional<bool>& flag = schema.discriminated.pick();
  return !flag || *flag;
}

// A discriminator with a non-empty propertyName and a non-empty mapping.
inline bool has_full_discriminator(const openapi::Schema& schema) {
  return schema.discriminator && !schema.discriminator->property_name.empty() &&
         !schema.discriminator->mapping.empty();
}

// oneOf, anyOf, or a discriminator with a propertyName and a mapping.
inline bool is_union_schema(const openapi::Schema& schema) {
  return schema.one_of || schema.any_of || has_full_discriminator(schema);
}

inline bool nullable_true(const openapi::Schema& schema) { return schema.nullable.value_or(false); }
inline bool read_only_true(const openapi::Schema& schema) { return schema.read_only.value_or(false); }
// Read leniently: a writeOnly that is not a boolean only fails to mark the property.
inline bool write_only_true(const openapi::Schema& schema) {
  return schema.write_only && schema.write_only->is_bool() && schema.write_only->as_bool();
}
// A property that travels one way only: a model that both requests and responses use cannot demand it.
inline bool one_way_property(const openapi::Schema& schema) {
  return read_only_true(schema) || write_only_true(schema);
}

}  // namespace tolvane::ir
