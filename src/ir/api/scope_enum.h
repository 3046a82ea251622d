// The OAuth scopes of the document as the enum OauthScope.
#pragma once

#include <optional>

#include "ir/types/enum_definition.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// From the first oauth2 scheme in map order and its first present flow (authorizationCode,
// clientCredentials, implicit, password); none when those give no scopes.
std::optional<Enum> scope_enum(const openapi::OpenApi& document);

}  // namespace tolvane::ir
