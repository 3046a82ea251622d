// Other 2xx responses whose bodies differ from the success response's: each status is read as its own type, and
// the method returns the union of them.
#pragma once

#include <string_view>

#include "ir/api/endpoint.h"
#include "ir/api/endpoint_scope.h"

namespace tolvane::ir {

// Fills `first_success_type` and `other_success_bodies` and widens `response_type` to their union, for an endpoint
// that parses one JSON success body (not a stream, a file, a page or text) where another plain 2xx status declares a
// JSON body of a type that differs. A body that needs a definition of its own (an inline object, a composition, an
// enum) is defined as the success response's would be, under the operation's name stem followed by the status.
// Runs once the response fields and the pagination are set.
void lower_other_success_bodies(EndpointScope& scope, std::string_view stem, Endpoint& endpoint);

}  // namespace tolvane::ir
