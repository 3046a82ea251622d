// Small decisions that the type lowering, the parameter lowering and the request-body lowering share: which
// composition members count, optional-when-nullable lowering, map values, pointers into components, and the
// description of an allOf.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/type_definition.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The members not typed only "null", in order.
std::vector<const openapi::Schema*> non_null_members(std::span<const openapi::Schema> schemas);
// The flag, or some schema typed only "null".
bool any_null_schema(bool flag, std::span<const openapi::Schema> schemas);
// Named of the reference when one is given, else the schema's lowered type.
TypeRef ref_or_lower(const std::optional<std::string>& reference, const openapi::Schema& schema);

// The sole non-null variant when it is an integer, boolean, string or number that is no string enum.
const openapi::Schema* sole_primitive_variant(const openapi::Schema& schema);

// A discriminator without mapping over inline object members none of which fixes the discriminant's value.
bool discriminator_lacks_values(const openapi::Schema& schema);

// The lowered type, made optional when the schema admits null.
TypeRef lower_nullable_schema(const openapi::Schema& schema);
// ... or when its reference chain leads to a schema that declares null.
TypeRef lower_with_nullable(const openapi::Schema& schema, const ComponentSchemas& component_schemas);
// As lower_with_nullable; without component schemas the plain lowered type.
TypeRef lower_optional_via_refs(const ComponentSchemas* component_schemas, const openapi::Schema& schema);
TypeRef lower_nullable_ref(const ComponentSchemas* component_schemas, const openapi::Schema& schema);

// A map's type with optional values at every level of a map of maps.
TypeRef lower_map_value(const openapi::Schema& schema);
// A map whose values say nothing, lowered as if the map itself did not admit null.
TypeRef lower_open_map_without_null(const openapi::Schema& schema);

// The schema reached by a reference's "properties", "items" and composition steps inside a component.
const openapi::Schema* resolve_component_pointer(const ComponentSchemas& component_schemas,
                                                 std::string_view reference);
// Holds "/oneOf/", "/anyOf/" or "/allOf/".
bool ref_has_composition_step(std::string_view reference);

// The given docstring, else for a bare allOf the description its members give.
std::optional<std::string> all_of_description(const std::optional<std::string>& given, const openapi::Schema& schema,
                                              const ComponentSchemas& component_schemas);

}  // namespace tolvane::ir
