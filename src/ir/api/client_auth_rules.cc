// The choice of the root client's credential scheme.
#include "ir/api/client_auth_rules.h"

#include <vector>

#include "openapi/query/path_item_operations.h"
#include "naming/identifiers.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

using openapi::HttpScheme;
using openapi::ParameterLocation;
using openapi::SecurityScheme;
using openapi::SecuritySchemeType;
using Requirements = std::vector<openapi::SecurityRequirement>;

// Missing, non-text and blank values all become nullopt, so callers need one test for "not given".
// Other text is returned trimmed: " token " gives "token".
std::optional<std::string> nonblank_text(const json::Value* value) {
  if (value == nullptr || !value->is_text()) return std::nullopt;
  const std::string_view trimmed = platform::trim_white_space(value->as_text());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// One non-empty entry is enough: [] and [{}] give false, while [{}, {key: []}] gives true.
bool has_nonempty_requirement(const Requirements& requirements) {
  for (const openapi::SecurityRequirement& requirement : requirements) {
    if (!requirement.empty()) return true;
  }
  return false;
}

// Tests whether a security list is present, not what it holds, so an empty list counts as use.
// Webhook operations count here as well as those under paths.
bool security_in_use(const openapi::OpenApi& document) {
  if (document.security) return true;
  for (const auto* items : {&document.paths, &document.webhooks}) {
    for (const auto& [path, item] : *items) {
      for (const auto& [method, operation] : path_item_operations(item)) {
        if (operation->security) return true;
      }
    }
  }
  return false;
}

bool is_usable(const SecurityScheme& scheme) {
  switch (scheme.ty) {
    // A key sent in the query or a cookie does not qualify, because the client carries its key in
    // a header.
    case SecuritySchemeType::apiKey: return scheme.location == ParameterLocation::Header;
    case SecuritySchemeType::http: return scheme.scheme == HttpScheme::Bearer || scheme.scheme == HttpScheme::Basic;
    case SecuritySchemeType::oauth2:
    case SecuritySchemeType::openIdConnect: return true;
    default: return false;
  }
}

// The result points into `value` and must not outlive it; a missing or non-object value gives
// null, the same as an absent key.
const json::Value* object_member(const std::optional<json::Value>& value, std::string_view key) {
  if (!value || !value->is_object()) return nullptr;
  return value->as_object().get(key);
}

std::optional<json::Value> optional_copy(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  return *value;
}

}  // namespace

// A value that is not an object leaves all three settings empty, so the defaults of auth_param
// apply.
AuthExtensionConfig auth_extension_config(const std::optional<json::Value>& value) {
  AuthExtensionConfig config;
  config.name = nonblank_text(object_member(value, "name"));
  config.env = nonblank_text(object_member(value, "env"));
  config.prefix = nonblank_text(object_member(value, "prefix"));
  return config;
}

AuthParam auth_param(std::string_view default_parameter, const AuthExtensionConfig& config) {
  AuthParam param;
  // Only a configured name is made a safe identifier; the default is used as given and so must
  // already be a valid parameter name.
  param.parameter = config.name ? naming::keyword_safe_identifier(*config.name) : std::string(default_parameter);
  param.env = config.env;
  return param;
}

// Uses the same test and order as the loop in lower_client_auth, so both settle on the same
// scheme; keep them in step. The pointer leads into the document.
const std::string* first_usable_scheme_name(const openapi::OpenApi& document) {
  for (const auto& [name, scheme] : document.components.security_schemes) {
    if (is_usable(scheme)) return &name;
  }
  return nullptr;
}

bool is_usable_scheme(const openapi::SecurityScheme& scheme) { return is_usable(scheme); }

bool every_operation_requires_auth(const openapi::OpenApi& document) {
  bool seen = false;
  if (!document.paths.empty()) {
    for (const auto& [path, item] : document.paths) {
      for (const auto& [method, operation] : path_item_operations(item)) {
        seen = true;
        // An operation's own list replaces the document's instead of adding to it. With a document
        // list of [{key: []}] and one operation declaring [], that operation needs nothing and the
        // answer is false.
        const Requirements* effective = operation->security ? &*operation->security
                                        : document.security ? &*document.security
                                                            : nullptr;
        if (effective == nullptr || !has_nonempty_requirement(*effective)) return false;
      }
    }
    // Reached when no operation failed the test. Path items without operations prove nothing, so a
    // document-level list, if there is one, still has to be checked below.
    if (!document.security || seen) return true;
  }
  return !document.security || has_nonempty_requirement(*document.security);
}

ClientAuth lower_client_auth(const openapi::OpenApi& document) {
  const auto& schemes = document.components.security_schemes;
  if (schemes.empty()) return NoAuth{};
  const SecurityScheme* candidate = nullptr;
  for (const auto& [name, scheme] : schemes) {
    if (is_usable(scheme)) {
      candidate = &scheme;
      break;
    }
  }
  if (candidate == nullptr) return NoAuth{};
  const bool in_use = security_in_use(document);
  const bool basic = candidate->ty == SecuritySchemeType::http && candidate->scheme == HttpScheme::Basic;
  // Basic credentials are asked for only when some security list is present; a key or bearer
  // scheme is taken up even when none is.
  if (!in_use && basic) return NoAuth{};

  if (candidate->ty == SecuritySchemeType::apiKey) {
    const AuthExtensionConfig config = auth_extension_config(candidate->header.pick());
    HeaderKeyAuth auth;
    auth.header = candidate->name.value_or("");
    auth.prefix = config.prefix;
    auth.credential = auth_param("api_key", config);
    // Without a document-level list the key is required whatever the operations say. They are
    // consulted only when that list exists but asks for nothing, as with [] or [{}].
    auth.required = !document.security || has_nonempty_requirement(*document.security)
                        ? true
                        : every_operation_requires_auth(document);
    return auth;
  }
  if (candidate->ty == SecuritySchemeType::http && candidate->scheme == HttpScheme::Bearer) {
    AuthExtensionConfig config = auth_extension_config(candidate->bearer.pick());
    // The separate variable name is a fallback for the name alone: one in the extension wins, and
    // `env` is kept either way. If both are blank the parameter is "token".
    if (!config.name) {
      const std::optional<json::Value>& variable = candidate->token_variable_name.pick();
      config.name = nonblank_text(variable ? &*variable : nullptr);
    }
    return BearerAuth{auth_param("token", config), every_operation_requires_auth(document)};
  }
  if (basic) {
    const std::optional<json::Value>& extension = candidate->basic.pick();
    // Both stay empty when the extension is missing or not an object, which gives plain "username"
    // and "password" without environment variables.
    AuthExtensionConfig user;
    AuthExtensionConfig password;
    if (extension && extension->is_object()) {
      user = auth_extension_config(optional_copy(extension->as_object().get("username")));
      password = auth_extension_config(optional_copy(extension->as_object().get("password")));
    }
    return BasicAuth{auth_param("username", user), auth_param("password", password),
                     every_operation_requires_auth(document)};
  }
  // Only oauth2 and openIdConnect get this far, as is_usable lets no other kind through. They
  // become a bearer token with fixed settings, and no extension is read for them.
  return BearerAuth{AuthParam{"token", std::nullopt}, every_operation_requires_auth(document)};
}

}  // namespace tolvane::ir
