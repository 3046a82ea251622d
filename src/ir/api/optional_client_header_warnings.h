// Headers that some operations require and that the root client takes once, as an optional argument: a client built
// without it sends none, so the calls that require it fail.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per optional client header (one that most operations declare, not all of them as required) that some
// operation declares `required: true`, at the first such operation, naming the constructor argument to pass.
base::Warnings optional_client_header_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
