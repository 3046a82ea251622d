// The shape a schema has, from its own keys alone: a map, an object, a model with fields, a closed or bare
// object, a schema that says nothing, an integer or string enum, a union of plain objects.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

// Object-like, no properties, additionalProperties true or a schema.
bool is_map_schema(const Schema& schema);
// As is_map_schema, but an additionalProperties schema box that holds no schema does not count (additional_open
// rather than additional_given_not_false).
bool is_open_map_schema(const Schema& schema);
// A map, or without properties a oneOf or anyOf.
bool free_form_object_kind(const Schema& schema);
// Typed object, or untyped with properties or any additionalProperties.
bool is_object_schema(const Schema& schema);
// Typed object with no reference, properties, allOf or additionalProperties.
bool is_bare_object_schema(const Schema& schema);
// No `$ref`; an object (or an untyped schema with `additionalProperties` and no properties) that declares no
// properties, has no `allOf`, and whose `additionalProperties` is false.
bool is_closed_object_schema(const Schema& schema);
// The schema lowers to a model class with fields.
bool schema_is_object_model(const Schema& schema);
// An array (or an untyped schema with `items`) that also carries an empty `properties`, as converted documents
// write it: `properties` constrains no array, so the schema stays an array.
bool array_beside_empty_properties(const Schema& schema);

// What a schema that says nothing may still hold, from least to most. Each allows a description, examples
// and the like; a single type word, even "null", is a constraint.
// No reference, type (but a list of only "null"), composition, values, listed properties,
// additionalProperties or items: any value fits. An empty `properties: {}` may be there.
bool constrains_nothing(const Schema& schema);
// constrains_nothing, and no `properties` key at all.
bool constrains_nothing_without_properties_key(const Schema& schema);
// constrains_nothing_without_properties_key, and no description, title, required names or nullable mark
// either.
bool is_blank_schema(const Schema& schema);

bool is_integer_enum(const Schema& schema);
// "string" as the first type word that is not "null", with the format "binary".
bool is_binary_format_string(const Schema& schema);
// The schema's allowed values when they form a closed set of strings (enum, else const); see the
// definition for how a type and nulls decide.
std::optional<std::vector<std::string>> string_enum_values(const Schema& schema);

// The list when it is not empty and every schema is an inline object with properties.
std::optional<std::span<const Schema>> all_plain_objects(std::span<const Schema> schemas);
// A discriminator without mapping over inline object members none of which fixes the discriminant's value.
bool discriminator_lacks_values(const Schema& schema);

}  // namespace tolvane::openapi
