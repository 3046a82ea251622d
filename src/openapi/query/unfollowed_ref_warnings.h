// Parameters, responses and request bodies written as a `$ref` that loading does not follow: a response or
// request body into another file, or any of them to a component that is itself a `$ref` (references to
// them are followed one level only). Such a parameter is left out; a response or request body is read
// without content.
#pragma once

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// One warning per parameter ("paths/{path key}/{method}"), request body (".../requestBody") and response
// (".../responses/{status}") of the normalised document's operations that a `$ref` left out or without
// content, in path and operation order, each operation's in that order.
base::Warnings unfollowed_ref_warnings(const OpenApi& document);

}  // namespace tolvane::openapi
