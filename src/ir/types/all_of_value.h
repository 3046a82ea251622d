// An allOf whose members agree on a value that is not an object: a string, a number, an array, an enum, a union
// or an alias of one. Python cannot build a model class on such a type, and a payload holds the value itself.
#pragma once

#include <optional>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The type of the value such an allOf holds: the first referenced member's type, else the type of the first
// inline member that names its values (a scalar type, enum values or a constant, or an array of references or
// scalars), else Any for members that only describe; made optional when the allOf or an inline member admits null.
// None for an allOf that may hold an object, and for any other schema. `chains` is the lowering's memo of reference
// chains, where it has one.
std::optional<TypeRef> all_of_value_type(const openapi::Schema& schema, const ComponentSchemas& components,
                                         openapi::RefChainMemo* chains);

}  // namespace tolvane::ir
