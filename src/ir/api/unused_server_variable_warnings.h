// Server URL variables that the root client's constructor takes but never uses: where operations name servers of
// their own, the client reads every URL off its environment, and the URL the variables fill goes nowhere.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// One warning at `servers` naming the variables, when the API has both named operation servers and server URL
// variables; none otherwise.
base::Warnings unused_server_variable_warnings(const LoweredApi& api);

}  // namespace tolvane::ir
