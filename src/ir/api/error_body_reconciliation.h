// Error classes shared by several endpoints get one body type: where the endpoints disagree, the body is
// reconciled before the error union takes the first entry of each class.
#pragma once

#include <vector>

#include "ir/api/endpoint_fwd.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

void reconcile_error_bodies(const openapi::OpenApi& document, std::vector<Endpoint>& endpoints);

}  // namespace tolvane::ir
