// Operations whose own `security` asks for a credential of a scheme the root client does not take.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per operation whose own `security` no requirement of which the client meets (it carries one bearer
// token, basic credentials or header API keys, from the first usable scheme and the header API keys), at the
// operation's `security`, naming the scheme asked for, what the client sends instead and how to send it. Operations
// whose every requirement asks for an API key in the query or a cookie are left to the warning about those.
base::Warnings unsent_scheme_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
