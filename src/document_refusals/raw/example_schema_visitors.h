// The visitors that the example refusals run over a response or request schema graph (find_in_schema).
#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace tolvane::document_refusals {

// "example {compact JSON}" when the schema's own scalar example violates its type or date format.
std::optional<std::string> schema_example_mismatch(const json::Value& schema);

// "response member {reference} discriminant {property}": a union member that redeclares the discriminant
// inline in its allOf while a grand-base of it requires it.
std::optional<std::string> find_redeclared_discriminant(const json::Value& document, const json::Value& schema);

// The reference of an allOf base that is a nullable object with required properties, when the schema adds
// properties of its own (or through a non-nullable base).
std::optional<std::string> find_nullable_base(const json::Value& document, const json::Value& schema);

// A local reference chain ending at a nullable object schema with required properties.
bool is_nullable_object_ref(const json::Value& document, const json::Value& value);

}  // namespace tolvane::document_refusals
