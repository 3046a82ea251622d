// The `def` line of an endpoint method, shared by the client and raw-client methods in both their forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "emit/clients/endpoint_signature.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// The keyword parameters in the order the signature and the docstring list them: query, header, then body
// parameters, every one without a default before every one with a default, otherwise in that walk order.
std::vector<const SignatureParameter*> partition_parameters(const EndpointSignature& signature);

// "async " for the asynchronous form, "def ", the method name, then self, the path parameters, "*", the keyword
// parameters, request_options, and " -> {return_annotation}:". No indentation, no line feed. `request_options_type`
// is the local name of the imported RequestOptions (an alias when a generated type has that name too).
std::string render_method_signature(const ir::Endpoint& endpoint, const EndpointSignature& signature,
                                    std::string_view return_annotation, bool is_async,
                                    std::string_view request_options_type = "RequestOptions");

}  // namespace tolvane::emit::clients
