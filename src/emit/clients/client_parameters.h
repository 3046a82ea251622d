// What the root client's constructor and the client wrapper share about their parameters: the annotation of each
// header's and credential's parameter and which headers take a parameter of their own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"

namespace tolvane::emit::clients {

// A header that is sent with its declared value when the parameter is None; its parameter is always text.
bool is_defaulted_header(const ir::ClientHeader& header);

// A header with one fixed value, which the parameter can only repeat.
bool is_constant_header(const ir::ClientHeader& header);

// The annotation of a header's parameter without Optional: "str" for a defaulted header, a typing.Literal of the
// escaped value for a constant one, else the annotation of its scalar ("dt.date" for dates).
std::string scalar_annotation(const ir::ClientHeader& header);

// The annotation of each credential parameter of the scheme without Optional: an API key is text; a token, a
// username or a password is text or a callable that returns it, so that it can be fetched anew for each request.
std::string_view credential_parameter_type(const ir::ClientAuth& auth);

// The headers in order, without those whose parameter name an earlier one already takes.
std::vector<const ir::ClientHeader*> distinct_client_headers(std::span<const ir::ClientHeader* const> headers);

}  // namespace tolvane::emit::clients
