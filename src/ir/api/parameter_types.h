// The types of path, query and header parameters: plain schemas lower without definitions; inline enums,
// unions, arrays of those and inline objects become definitions named after the request and the parameter.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The prefix followed by pascal_case of the name without its leading characters other than ASCII letters,
// digits and "_": ListUsersRequest and "$filter" give ListUsersRequestFilter.
std::string prefixed_pascal_name(std::string_view prefix, std::string_view name);

// Never fails; appends the definitions it creates to the context.
TypeRef lower_parameter_type(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                             const openapi::Schema& schema);

// The type of a oneOf/anyOf whose type name is `type_name`.
TypeRef lower_parameter_union(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                              std::string_view type_name, const openapi::Schema& parent,
                              std::span<const openapi::Schema> members);

}  // namespace tolvane::ir
