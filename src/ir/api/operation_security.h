// What each operation's own security requirements ask of the client: the credentials of schemes other than the
// client's own that some operation needs, the credentials that one of several alternatives can do without, and
// the endpoints that choose among their alternatives, or check them, before sending.
#pragma once

#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// Fills the operation credentials, the scheme credentials and the endpoints' security alternatives of `api`,
// whose auth, client headers, client variables and endpoints are lowered, and names the client's credentials that
// an operation's alternatives can do without (`optional_credentials`). Only operations whose every alternative names
// schemes the client can send are considered; an API whose operations ask for nothing beyond the client's one
// scheme is left as it is.
void lower_operation_security(const openapi::OpenApi& document, LoweredApi& api);

// The client's scheme and headers as its constructors take them: a credential that an alternative can do without
// is optional there. The usage examples keep passing every credential, which suits every operation.
struct ConstructorCredentials {
  ClientAuth auth;
  std::vector<ClientHeader> headers;
};
ConstructorCredentials constructor_credentials(const LoweredApi& api);

}  // namespace tolvane::ir
