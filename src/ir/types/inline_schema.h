// Schemas written inline in operations (bodies, parameters, properties of inline bodies, items, members) as
// types, creating their definitions under names derived from the position.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The entry point: lower_inline_schema, guarded against allOf references that lead back to themselves.
TypeRef lower_all_of_member(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            const openapi::Schema& schema);
// The type of the schema at the position named by joined_type_name(prefix, name).
TypeRef lower_inline_schema(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            const openapi::Schema& schema);
// lower_named_schema in a fresh state; Named(type name) when it made definitions, which join the context.
std::optional<TypeRef> lower_scoped_schema(OperationLoweringContext& context, std::string_view type_name,
                                           const openapi::Schema& schema);
// An inline array's type, items named "{}Item" of the name unless overridden.
std::optional<TypeRef> lower_inline_array(OperationLoweringContext& context, std::string_view name,
                                          const openapi::Schema& schema);
// The reference of a sole oneOf (else anyOf) member of a plain, non-nullable wrapper.
std::optional<std::string> single_ref_member(const openapi::Schema& schema);
std::vector<TypeRef> lower_composition_members(OperationLoweringContext& context, std::string_view parent_name,
                                               std::span<const openapi::Schema> composition);
std::vector<TypeRef> lower_non_null_variants(OperationLoweringContext& context, std::string_view parent_name,
                                             std::span<const openapi::Schema> composition);
std::vector<openapi::Schema> non_null_member_copies(std::span<const openapi::Schema> composition);
bool all_boolean_members(std::span<const openapi::Schema> schemas);

}  // namespace tolvane::ir
