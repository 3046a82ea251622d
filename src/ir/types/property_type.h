// The type of a property (or other named position) of a schema, creating the definitions it needs under
// names formed from the parent type name and the property name.
#pragma once

#include <string_view>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

TypeRef lower_property_type(LoweringState& state, std::string_view parent_name, std::string_view property_name,
                            const openapi::Schema& schema);

}  // namespace tolvane::ir
