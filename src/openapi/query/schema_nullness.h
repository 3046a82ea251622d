// Where a schema's own keys and its composition members say null: the null marks a type is made optional
// for, and the members left once those typed "null" are set aside.
#pragma once

#include <span>
#include <vector>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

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

// The type is the single word "null" and nothing but descriptive keys is given.
bool is_null_only_schema(const Schema& schema);

// Some schema is typed only "null".
bool has_null_variant(std::span<const Schema> schemas);
// The members not typed only "null", in order.
std::vector<const Schema*> non_null_members(std::span<const Schema> schemas);

// The only member of the anyOf (else oneOf) that is not typed "null", when there are two or more members,
// it has no composition of its own and is no string enum.
const Schema* sole_non_null_variant(const Schema& schema);
// The sole non-null variant when it is an integer, boolean, string or number that is no string enum.
const Schema* sole_primitive_variant(const Schema& schema);

}  // namespace tolvane::openapi
