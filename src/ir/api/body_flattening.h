// Component schemas used once as a JSON request body and nowhere else become method parameters: the endpoints
// are marked flattened, their read-only properties dropped, and the models (with the types only they needed)
// leave the root definitions; namespaced pairs of the root client then join the root definitions.
#pragma once

#include "ir/api/lowering_work.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

void flatten_request_bodies(const openapi::OpenApi& document, LoweringWork& work);

}  // namespace tolvane::ir
