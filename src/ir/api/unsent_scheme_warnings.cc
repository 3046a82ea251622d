// Operations whose own `security` asks for a credential of a scheme the root client does not take.
#include "ir/api/unsent_scheme_warnings.h"

#include <string>
#include <variant>

#include "ir/api/client_auth_rules.h"
#include "naming/ascii.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

using openapi::HttpScheme;
using openapi::ParameterLocation;
using openapi::SecurityScheme;
using openapi::SecuritySchemeType;

bool is_header_key(const SecurityScheme& scheme) {
  return scheme.ty == SecuritySchemeType::apiKey && scheme.location == ParameterLocation::Header && scheme.name;
}

bool is_key_never_sent(const SecurityScheme& scheme) {
  return scheme.ty == SecuritySchemeType::apiKey &&
         (scheme.location == ParameterLocation::Query || scheme.location == ParameterLocation::Cookie);
}

// A token in `Authorization: Bearer`: http bearer, oauth2 and openIdConnect alike.
bool is_bearer_kind(const SecurityScheme& scheme) {
  return (scheme.ty == SecuritySchemeType::http && scheme.scheme == HttpScheme::Bearer) ||
         scheme.ty == SecuritySchemeType::oauth2 || scheme.ty == SecuritySchemeType::openIdConnect;
}

bool is_basic(const SecurityScheme& scheme) {
  return scheme.ty == SecuritySchemeType::http && scheme.scheme == HttpScheme::Basic;
}

// Whether the client sends what the scheme asks: every header API key is a constructor argument, the one other
// credential is the first usable scheme's, and the token or basic credentials of a scheme that only some
// operations ask for are taken apart for them.
bool client_sends(const std::string& name, const SecurityScheme& scheme, const LoweredApi& api) {
  if (is_header_key(scheme)) return true;
  for (const SchemeCredential& taken : api.scheme_credentials) {
    if (taken.scheme == name) return true;
  }
  if (is_bearer_kind(scheme)) return std::holds_alternative<BearerAuth>(api.auth);
  if (is_basic(scheme)) return std::holds_alternative<BasicAuth>(api.auth);
  return false;
}

std::string what_is_sent(const ClientAuth& auth) {
  if (std::holds_alternative<BearerAuth>(auth)) return "its bearer token";
  if (std::holds_alternative<BasicAuth>(auth)) return "its basic credentials";
  if (std::holds_alternative<HeaderKeyAuth>(auth)) return "its API key";
  return "no credential";
}

std::string kind_of(const SecurityScheme& scheme) {
  if (is_basic(scheme)) return "HTTP basic credentials";
  if (is_bearer_kind(scheme)) return "a bearer token";
  return "a credential";
}

}  // namespace

base::Warnings unsent_scheme_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  const auto& schemes = document.components.security_schemes;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->security || operation->security->empty()) continue;
      bool met = false;
      bool every_key_unsent = true;
      const std::string* wanted = nullptr;
      for (const openapi::SecurityRequirement& requirement : *operation->security) {
        bool sent = true;
        bool key_unsent = false;
        const std::string* missing = nullptr;
        for (const auto& [name, scopes] : requirement) {
          const SecurityScheme* scheme = schemes.get(name);
          if (scheme == nullptr) continue;  // refused before lowering
          if (is_key_never_sent(*scheme)) key_unsent = true;
          if (client_sends(name, *scheme, api)) continue;
          sent = false;
          if (missing == nullptr && !is_key_never_sent(*scheme) && is_usable_scheme(*scheme)) missing = &name;
        }
        met = met || sent;
        every_key_unsent = every_key_unsent && key_unsent;
        if (wanted == nullptr) wanted = missing;
      }
      if (met || every_key_unsent || wanted == nullptr) continue;
      const SecurityScheme& scheme = *schemes.get(*wanted);
      warnings.push_back(
          {"paths/" + path + "/" + naming::ascii_lower(method) + "/security",
           "the operation asks for " + kind_of(scheme) + " (security scheme `" + *wanted +
               "`), which the client does not take: it sends " + what_is_sent(api.auth) +
               " instead; pass the credential with `request_options={\"additional_headers\": {\"Authorization\": "
               "...}}`",
           base::WarningKind::SchemeNotTaken});
    }
  }
  return warnings;
}

}  // namespace tolvane::ir
