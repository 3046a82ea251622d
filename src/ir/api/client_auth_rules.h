// The choice of the root client's credential scheme among the document's security schemes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ir/api/client_auth.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The members "name", "env" and "prefix" of an extension object, each when a string that is not blank
// (trimmed).
struct AuthExtensionConfig {
  std::optional<std::string> name;
  std::optional<std::string> env;
  std::optional<std::string> prefix;
};

AuthExtensionConfig auth_extension_config(const std::optional<json::Value>& value);

// The configured name as a keyword-safe identifier, else the default unchanged; the configured env.
AuthParam auth_param(std::string_view default_parameter, const AuthExtensionConfig& config);

// The name of the first usable scheme in map order, the one lower_client_auth chooses from; none without one.
const std::string* first_usable_scheme_name(const openapi::OpenApi& document);

// Whether the scheme is one whose credential a client can carry: see lower_client_auth.
bool is_usable_scheme(const openapi::SecurityScheme& scheme);

// The first usable scheme in map order: an apiKey in a header, http bearer or basic, oauth2, openIdConnect.
ClientAuth lower_client_auth(const openapi::OpenApi& document);

// Whether every operation of `paths` needs a credential.
bool every_operation_requires_auth(const openapi::OpenApi& document);

}  // namespace tolvane::ir
