// How an SDK method sends its operation's request body: one value, a JSON object flattened into arguments,
// form or multipart fields, or raw bytes; and the endpoint's request-body fields and flags.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/endpoint_scope.h"
#include "ir/api/request_body_shapes.h"

namespace tolvane::ir {

// None for GET and HEAD, without a request body, and when the body cannot be built. `declares_parameters`:
// the method takes parameters besides the client variables.
std::optional<EndpointBody> lower_request_body(EndpointScope& scope, std::string_view method,
                                               bool declares_parameters);

// Per body reference, how many operations of the document send it as their first schema-bearing entry.
std::map<std::string, std::size_t> body_reference_uses(const openapi::OpenApi& document);

// The request-body fields and flags of the endpoint, from its body and parameter lists as they stand.
void set_request_body_fields(const EndpointScope& scope, Endpoint& endpoint);

}  // namespace tolvane::ir
