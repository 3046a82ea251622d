// The body types of error responses, lowered into the root definitions.
#pragma once

#include "ir/types/lowering_state.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

void lower_error_bodies(const openapi::OpenApi& document, LoweringState& state);

}  // namespace tolvane::ir
