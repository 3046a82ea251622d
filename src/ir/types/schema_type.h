// The type expression a schema stands for when no named definition is made for it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// References become Named types, scalar types and formats primitives, arrays lists, free-form objects
// dictionaries, `oneOf`/`anyOf` unions, string enums open literal unions. Pure; never fails.
TypeRef lower_schema_type(const openapi::Schema& schema);

// The distinct types of the `oneOf` (else `anyOf`) members in first-occurrence order, members typed "null"
// only setting the flag; none without either list.
std::optional<std::pair<std::vector<TypeRef>, bool>> union_members_with_null(const openapi::Schema& schema);

// The item type of an array: the default without items; Optional(Any) for "null" items; Any (Optional when
// nullable) for items that say nothing; else the items' type, made optional when they are nullable.
TypeRef lower_array_item_type(const openapi::Schema* items, TypeRef default_type);

// Named of the reference when one is given, else the schema's lowered type.
TypeRef ref_or_lower(const std::optional<std::string>& reference, const openapi::Schema& schema);

}  // namespace tolvane::ir
