// The type a schema lowers to, made optional where the schema or the components its reference leads to admit
// null, and the value types of maps with their null handling.
#pragma once

#include <string_view>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The lowered type, made optional when the schema admits null.
TypeRef lower_nullable_schema(const openapi::Schema& schema);
// ... or when its reference chain leads to a schema that declares null (`chains`, where given, remembering the
// answers).
TypeRef lower_with_nullable(const openapi::Schema& schema, const ComponentSchemas& component_schemas,
                            openapi::RefChainMemo* chains);
// As lower_with_nullable; without component schemas the plain lowered type.
TypeRef lower_optional_via_refs(const ComponentSchemas* component_schemas, const openapi::Schema& schema,
                                openapi::RefChainMemo* chains);

// Named of the reference's type name, made optional when the schema admits null.
TypeRef named_or_optional(const openapi::Schema& schema, std::string_view reference);

// A map's type with optional values at every level of a map of maps.
TypeRef lower_map_value(const openapi::Schema& schema);
// A map whose values say nothing, lowered as if the map itself did not admit null.
TypeRef lower_open_map_without_null(const openapi::Schema& schema);

}  // namespace tolvane::ir
