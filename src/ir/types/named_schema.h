// One schema that becomes a named type of the SDK: an object model, an alias (plain, union, list or
// dictionary), an enumeration or a discriminated union, with every nested definition it needs.
#pragma once

#include <string_view>

#include "ir/types/lowering_state.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Appends the definitions of the schema under the type name, nested ones first; never fails.
void lower_named_schema(LoweringState& state, std::string_view type_name, const openapi::Schema& schema);

}  // namespace tolvane::ir
