// What emission leaves out of the SDK: endpoints that are not supported, and the sub-clients that are not
// written because one of their endpoints is not supported.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit {

// One warning per endpoint that is not supported (at its operation, with the reason), in the API's order,
// then one per sub-client left out because of such endpoints (at "sub-client {group path}"), in the order
// of the sub-client paths.
base::Warnings left_out_warnings(const ir::LoweredApi& api);

}  // namespace tolvane::emit
