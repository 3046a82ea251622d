// The refusals on the loaded document that need no lowering: pagination that reads a nullable response, a
// HEAD operation with a body, and security requirements without any usable scheme.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// paginated-nullable-response: a paginated operation whose 200 JSON response refers to a nullable component.
[[nodiscard]] base::Status check_paginated_nullable_response(const openapi::OpenApi& document,
                                                             const std::filesystem::path& spec, bool vorn_strict);

// head-request-body: a HEAD operation, not marked ignored, with a request body.
[[nodiscard]] base::Status check_head_request_body(const openapi::OpenApi& document,
                                                   const std::filesystem::path& spec, bool vorn_strict);

}  // namespace tolvane::document_refusals
