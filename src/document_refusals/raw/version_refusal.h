// The refusal of OpenAPI versions other than 3.0.x and 3.1.x.
#pragma once

#include <string_view>

#include "document_refusals/shared/refusal_messages.h"

namespace tolvane::document_refusals {

// Refuses a version that begins with "3." but is not 3.0.x or 3.1.x (so 3., 3.0, 3.1 and 3.2.0 are
// refused, 3.0.0, 3.0. and 3.1.1 pass), with the refusal id unsupported-openapi-version and the evidence
// "openapi {version}". A version that does not begin with "3." (2.0, 3, the empty text) passes: the loader
// judges those.
[[nodiscard]] Refused check_openapi_version(std::string_view version);

}  // namespace tolvane::document_refusals
