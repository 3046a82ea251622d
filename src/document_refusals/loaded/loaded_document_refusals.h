// The refusals on the loaded document that need no lowering: pagination that reads a nullable response, a
// HEAD operation with a body, and security requirements without any usable scheme.
#pragma once

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// paginated-nullable-response: a paginated operation whose 200 JSON response refers to a nullable component.
[[nodiscard]] Refused check_paginated_nullable_response(const openapi::OpenApi& document);

// head-request-body: a HEAD operation, not marked ignored, with a request body. Only --vorn-strict refuses it: the
// method sends HEAD requests without a body, as it does for GET, and a warning says the body is left out.
[[nodiscard]] Refused check_head_request_body(const openapi::OpenApi& document,
                                              const base::DepartureOptions& departures);

}  // namespace tolvane::document_refusals
