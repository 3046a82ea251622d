#include "ir/api/error_body_types.h"

namespace tolvane::ir {

void lower_error_bodies(const openapi::OpenApi&, LoweringState&) {}

}  // namespace tolvane::ir
