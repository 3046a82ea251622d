#include "ir/api/body_flattening.h"

namespace tolvane::ir {

void flatten_request_bodies(const openapi::OpenApi&, LoweringWork&) {}

}  // namespace tolvane::ir
