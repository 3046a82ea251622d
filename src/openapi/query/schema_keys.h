// Small reads of a schema's keys as written: properties, additionalProperties, the composition lists, required
// names, the discriminator and the boolean marks. Each answers from the one schema alone.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

inline bool has_properties(const Schema& schema) { return !schema.properties.values.empty(); }

// The additionalProperties schema; null for a boolean, for none and for an empty box.
inline const Schema* additional_schema(const Schema& schema) {
  if (!schema.additional_properties) return nullptr;
  const auto* boxed = std::get_if<kAdditionalPropertiesSchema>(&*schema.additional_properties);
  return boxed != nullptr && *boxed ? &**boxed : nullptr;
}

inline bool additional_is(const Schema& schema, bool value) {
  if (!schema.additional_properties) return false;
  const bool* flag = std::get_if<kAdditionalPropertiesBool>(&*schema.additional_properties);
  return flag != nullptr && *flag == value;
}

// additionalProperties true or a schema (an empty schema box does not count).
inline bool additional_open(const Schema& schema) {
  return additional_is(schema, true) || additional_schema(schema) != nullptr;
}

// additionalProperties given and not false: a schema counts whatever its box holds.
inline bool additional_given_not_false(const Schema& schema) {
  if (!schema.additional_properties) return false;
  const bool* flag = std::get_if<kAdditionalPropertiesBool>(&*schema.additional_properties);
  return flag == nullptr || *flag;
}

// additionalProperties absent or false.
inline bool additional_closed(const Schema& schema) {
  return !schema.additional_properties || additional_is(schema, false);
}

inline std::span<const Schema> members_of(const Box<std::vector<Schema>>& list) {
  if (!list) return {};
  return std::span<const Schema>(*list);
}

// The oneOf, else the anyOf; null without either.
inline const std::vector<Schema>* one_of_else_any_of(const Schema& schema) {
  if (schema.one_of) return &*schema.one_of;
  if (schema.any_of) return &*schema.any_of;
  return nullptr;
}

// The anyOf, else the oneOf.
inline const std::vector<Schema>* any_of_else_one_of(const Schema& schema) {
  if (schema.any_of) return &*schema.any_of;
  if (schema.one_of) return &*schema.one_of;
  return nullptr;
}

inline bool has_composition(const Schema& schema) { return schema.one_of || schema.any_of; }

// The names of a listed `required` (none for an unlisted one).
inline const std::vector<std::string>& required_of(const Schema& schema) { return schema.required.names(); }
inline bool required_non_empty(const Schema& schema) {
  return schema.required.is_listed() && !schema.required.names().empty();
}

// The discriminated extension pair: unset counts as on, only an explicit false switches it off.
inline bool discriminated_flag_on(const Schema& schema) {
  const std::optional<bool>& flag = schema.discriminated.pick();
  return !flag || *flag;
}

// A discriminator with a non-empty propertyName and a non-empty mapping.
inline bool has_full_discriminator(const Schema& schema) {
  return schema.discriminator && !schema.discriminator->property_name.empty() &&
         !schema.discriminator->mapping.empty();
}

// oneOf, anyOf, or a discriminator with a propertyName and a mapping.
inline bool is_union_schema(const Schema& schema) {
  return schema.one_of || schema.any_of || has_full_discriminator(schema);
}

inline bool nullable_true(const Schema& schema) { return schema.nullable.value_or(false); }
inline bool read_only_true(const Schema& schema) { return schema.read_only.value_or(false); }
// Read leniently: a writeOnly that is not a boolean only fails to mark the property.
inline bool write_only_true(const Schema& schema) {
  return schema.write_only && schema.write_only->is_bool() && schema.write_only->as_bool();
}
// A property that travels one way only: a model that both requests and responses use cannot demand it.
inline bool one_way_property(const Schema& schema) { return read_only_true(schema) || write_only_true(schema); }

}  // namespace tolvane::openapi
