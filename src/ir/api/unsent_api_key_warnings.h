// Operations whose own `security` asks for an API key that the SDK never sends: the client carries one credential,
// taken from a header API key, a bearer token or basic credentials, and a key that goes in the query or in a cookie
// is no part of any request.
#pragma once

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per operation whose every security requirement of its own names an apiKey scheme in the query or in
// a cookie, at the operation's `security`; none for the others (an alternative without such a key can be met).
base::Warnings unsent_api_key_warnings(const openapi::OpenApi& document);

}  // namespace tolvane::ir
