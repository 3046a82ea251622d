// The refusals on the lowered API: names that come out clashing or empty once the `x-tolvane-` naming
// extensions are left out (generator-lint-failure), and an optional list header that usage examples would
// pass as the wrong type (example-type-mismatch).
#pragma once

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// The first refusal. When an operation carries `x-tolvane-sdk-group-name` or `x-tolvane-sdk-method-name`, the
// checks examine `without_naming_extensions`, the document lowered without them (which must then be given);
// otherwise `api`. Under --vorn-strict a field named with its wire name's marks spelled is refused too.
[[nodiscard]] Refused check_lowered_api_refusals(const openapi::OpenApi& document, const ir::LoweredApi& api,
                                                 const ir::LoweredApi* without_naming_extensions,
                                                 const base::DepartureOptions& departures);

}  // namespace tolvane::document_refusals
