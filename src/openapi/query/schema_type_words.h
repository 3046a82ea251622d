// A schema's `type` read as words: the single word it names, whether it is absent or only "null", and which
// words name scalars or containers.
#pragma once

#include <optional>
#include <string_view>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

// A single type word as it is (a single "null" included); for a type list its first entry that is not
// "null"; none without a type, for an empty list and for a list of only "null" entries.
std::optional<std::string_view> first_non_null_type(const Schema& schema);

inline bool first_type_is(const Schema& schema, std::string_view word) {
  const std::optional<std::string_view> first = first_non_null_type(schema);
  return first && *first == word;
}

// No type, or "object" as the first type word that is not "null".
inline bool object_like(const Schema& schema) { return !schema.ty || first_type_is(schema, "object"); }

// No type, or a type list of only "null" entries (an empty list included); a single type word, even "null",
// is a type.
bool type_absent_or_only_null(const Schema& schema);

// A component schema that declares a type of its own, as the component-declaration rule of type names reads it:
// no type, an object, a type list of only "null", or an `enum` given at all.
inline bool declares_own_type(const Schema& schema) {
  return object_like(schema) || type_absent_or_only_null(schema) || schema.enum_values.has_value();
}

// True when the type is the single word "null" (a type list never counts).
bool is_null_typed(const Schema& schema);

// "string", "number", "integer" or "boolean": a type word whose values are single JSON scalars.
bool is_primitive_type_word(std::string_view word);

// The first type word that is not "null" names a scalar (is_primitive_type_word).
bool first_type_is_primitive(const Schema& schema);

// "array" or "object". Every other word, "null" and unknown words included, lowers to no container.
bool is_container_type_word(std::string_view word);

}  // namespace tolvane::openapi
