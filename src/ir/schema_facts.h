// Facts about one schema that the normalisation passes and the type lowering share: the type name a
// reference stands for, closed sets of string values, and whether a schema admits null.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/model/schema.h"

namespace tolvane::ir {

// The single type word (also "null"), or the first list entry that is not "null"; none when the type is
// absent, or a list is empty or holds only "null".
std::optional<std::string_view> first_non_null_type(const openapi::Schema& schema);

// True when the type is the single word "null" (a list never counts).
bool is_null_typed(const openapi::Schema& schema);

// The type name of a reference: for "#/components/schemas/..." the PascalCase component name followed by
// "Item" per "items" step and the PascalCase property name per "properties/<name>" step (composition steps
// and anything else add nothing); for any other reference the PascalCase of the text after its last "/".
std::string schema_ref_type_name(std::string_view reference);

// The schema's allowed values when they form a closed set of strings: `enum` (even when empty), else
// `const` as one value; none otherwise.
std::optional<std::vector<std::string>> string_enum_values(const openapi::Schema& schema);

// The schema itself declares null: `nullable` true, a type list holding "null", or (unless it is a
// free-form map) a member of its `oneOf` (else `anyOf`) typed with the single word "null".
bool schema_declares_null(const openapi::Schema& schema);

// True at the first plain schema (no `$ref`, properties or composition) that declares null.
bool any_schema_declares_null(std::span<const openapi::Schema> schemas);

// The schema admits null for the purpose of making its type optional.
bool schema_is_nullable(const openapi::Schema& schema);

}  // namespace tolvane::ir
