// Schema predicates and reference type names that both lowerings and the normalisation passes ask of a
// document schema. Every function is pure; the order of the tests inside each is part of its answer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

// A single type word as it is (a single "null" included); for a type list its first entry that is not
// "null"; none without a type, for an empty list and for a list of only "null" entries.
std::optional<std::string_view> first_non_null_type(const Schema& schema);

// "string", "number", "integer" or "boolean": a type word whose values are single JSON scalars.
bool is_primitive_type_word(std::string_view word);

// "array" or "object". Every other word, "null" and unknown words included, lowers to no container.
bool is_container_type_word(std::string_view word);

// No type, or a type list of only "null" entries (an empty list included); a single type word, even "null",
// is a type.
bool type_absent_or_only_null(const Schema& schema);

// The type name a reference stands for. Under "#/components/schemas/": pascal_case of the component name,
// then per following segment "Item" for "items", pascal_case of the property name for "properties" and the
// name after it, nothing for "allOf"/"oneOf"/"anyOf" and their index, nothing for any other segment. Any
// other reference: pascal_case of the text after its last "/". Nothing is decoded.
std::string schema_ref_type_name(std::string_view reference);

// application/json, "+json", "/ndjson", or "application/" followed by text holding "json" (the essence
// before ";", trimmed; case-sensitive).
bool is_json_media_type(std::string_view media_type);

// The schema's allowed values when they form a closed set of strings (enum, else const); see the
// definition for how a type and nulls decide.
std::optional<std::vector<std::string>> string_enum_values(const Schema& schema);

// True when the type is the single word "null" (a type list never counts).
bool is_null_typed(const Schema& schema);

// The schema itself declares null: `nullable` true, "null" in a type list, or (unless it is a free-form map)
// a oneOf (else anyOf) member whose type is the single word "null".
bool schema_declares_null(const Schema& schema);

// True at the first schema with no reference, no properties, no allOf, oneOf or anyOf that declares null;
// other schemas are passed over.
bool any_schema_declares_null(std::span<const Schema> schemas);

// The schema admits null for making its type optional: it declares null and has no reference (or its
// reference was marked nullable); or its type is the single word "null"; or a plain allOf member declares
// null.
bool schema_is_nullable(const Schema& schema);

// The schema lowers to a model class with fields.
bool schema_is_object_model(const Schema& schema);

}  // namespace tolvane::openapi
