// The operations' own security requirements, against the credentials the client takes.
#include "ir/api/operation_security.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ir/api/client_auth_rules.h"
#include "ir/api/endpoint.h"
#include "naming/ascii.h"
#include "openapi/query/path_item_operations.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

using openapi::HttpScheme;
using openapi::SecurityScheme;
using openapi::SecuritySchemeType;
using Alternatives = std::vector<std::vector<std::string>>;

// How one scheme's credentials are held: `credential` names the client parameter group that holds them (one per
// credential the client takes), none when the SDK cannot send them.
struct SchemeHolding {
  // Schemes with equal strings here share one set of client parameters, so they count as one
  // credential when alternatives are compared.
  std::optional<std::string> credential;
  // Has no meaning while `credential` is empty; the default merely fills the value returned for a
  // scheme that cannot be sent.
  SchemeDelivery delivery = SchemeDelivery::ClientKey;
  std::vector<std::string> parameters;
};

// Keys for `SchemeHolding::credential`. A credential held in a client header has the key "header "
// plus its parameter instead, which cannot equal one of these three.
constexpr std::string_view kOwnCredential = "client";
constexpr std::string_view kOperationToken = "operation token";
constexpr std::string_view kOperationBasic = "operation basic";

// OAuth2 and OpenID Connect count as tokens beside HTTP bearer, so one held token serves schemes
// of all three kinds.
bool is_token_scheme(const SecurityScheme& scheme) {
  return (scheme.ty == SecuritySchemeType::http && scheme.scheme == HttpScheme::Bearer) ||
         scheme.ty == SecuritySchemeType::oauth2 || scheme.ty == SecuritySchemeType::openIdConnect;
}

bool is_basic_scheme(const SecurityScheme& scheme) {
  return scheme.ty == SecuritySchemeType::http && scheme.scheme == HttpScheme::Basic;
}

std::vector<std::string> parameter_names(const ClientAuth& auth) {
  std::vector<std::string> names;
  for (const AuthParam* param : credential_params(auth)) names.push_back(param->parameter);
  return names;
}

// The token parameter a token scheme names with its extensions, as the client's own would be named.
AuthParam token_param(const SecurityScheme& scheme) {
  // The naming extensions are read from HTTP bearer schemes alone; OAuth2 and OpenID Connect
  // schemes get the plain name `token`.
  if (scheme.ty != SecuritySchemeType::http) return AuthParam{"token", std::nullopt};
  AuthExtensionConfig config = auth_extension_config(scheme.bearer.pick());
  // The variable name is a fallback: a name from the bearer extension wins over it.
  if (!config.name) {
    const std::optional<json::Value>& variable = scheme.token_variable_name.pick();
    if (variable && variable->is_text()) {
      const std::string_view trimmed = platform::trim_white_space(variable->as_text());
      // A name of nothing but white space counts as none, so `config.name` stays unset.
      if (!trimmed.empty()) config.name = std::string(trimmed);
    }
  }
  return auth_param("token", config);
}

std::vector<AuthParam> basic_params(const SecurityScheme& scheme) {
  const std::optional<json::Value>& extension = scheme.basic.pick();
  AuthExtensionConfig user;
  AuthExtensionConfig password;
  // An extension that is no object, or lacks one of the two keys, leaves the matching config at
  // its defaults, so a pair always comes back, username first.
  if (extension && extension->is_object()) {
    const json::Value* u = extension->as_object().get("username");
    const json::Value* p = extension->as_object().get("password");
    if (u != nullptr) user = auth_extension_config(*u);
    if (p != nullptr) password = auth_extension_config(*p);
  }
  return {auth_param("username", user), auth_param("password", password)};
}

// The parameter names the client's constructor already takes besides its credentials for operations.
std::set<std::string> taken_parameters(const LoweredApi& api) {
  std::set<std::string> taken;
  for (const std::string& name : parameter_names(api.auth)) taken.insert(name);
  for (const ClientHeader& header : api.client_headers) taken.insert(header.parameter);
  for (const ClientVariable& variable : api.client_variables) taken.insert(variable.parameter);
  // A credential that comes out with one of these names is not renamed: `make_holding` reports its
  // scheme as one the SDK cannot send.
  for (const std::string_view fixed : {"base_url", "environment", "headers", "timeout", "max_retries",
                                       "stream_reconnection_enabled", "max_stream_reconnection_attempts",
                                       "follow_redirects", "httpx_client", "logging", "async_token"}) {
    taken.emplace(fixed);
  }
  return taken;
}

// Decides once per scheme name how the client holds its credentials, and collects the parameters
// that must be added for operations. It reads the API's auth, client headers and client variables,
// so these must be settled before it is built. The first scheme that needs an operation token or
// basic pair fixes the parameter names, and later schemes of that kind share them, so the order of
// asking matters.
class SecurityPlan {
 public:
  SecurityPlan(const openapi::OpenApi& document, const LoweredApi& api) : document_(document), api_(api) {
    taken_ = taken_parameters(api);
  }

  // How the client holds the credentials of the scheme of that name; the operation credentials it would need
  // are made on first ask.
  const SchemeHolding& holding(const std::string& name) {
    // The answer is kept, a refusal included. Map nodes do not move on insertion, so a reference
    // handed out earlier stays valid while more schemes are asked for.
    if (auto found = holdings_.find(name); found != holdings_.end()) return found->second;
    return holdings_.emplace(name, make_holding(name)).first->second;
  }

  std::vector<AuthParam> operation_token;  // empty, or the one token parameter
  std::vector<AuthParam> operation_basic;  // empty, or the username and the password

 private:
  // Prefers what the client already holds and makes an operation credential only for token and
  // basic schemes. A result without `credential` means that the scheme cannot be sent.
  SchemeHolding make_holding(const std::string& name) {
    const SecurityScheme* scheme = document_.components.security_schemes.get(name);
    // A requirement may name a scheme that the components do not define; it is treated like one
    // that cannot be sent.
    if (scheme == nullptr) return {};
    const ClientAuth& auth = api_.auth;
    if (scheme->ty == SecuritySchemeType::apiKey && scheme->location == openapi::ParameterLocation::Header &&
        scheme->name) {
      if (const auto* key = std::get_if<HeaderKeyAuth>(&auth); key != nullptr && key->header == *scheme->name) {
        return {std::string(kOwnCredential), SchemeDelivery::ClientKey, parameter_names(auth)};
      }
      for (const ClientHeader& header : api_.client_headers) {
        // A client header of the same name that is not marked as a credential does not satisfy the
        // scheme.
        if (header.credential && header.header == *scheme->name) {
          return {"header " + header.parameter, SchemeDelivery::ClientHeader, {header.parameter}};
        }
      }
      // No operation parameter is made for a key: a header key that the client does not hold
      // already cannot be sent.
      return {};
    }
    if (is_token_scheme(*scheme)) {
      // The client's own token answers for each token scheme, whatever the scheme's name, so no
      // operation token is made beside it.
      if (std::holds_alternative<BearerAuth>(auth)) {
        return {std::string(kOwnCredential), SchemeDelivery::ClientToken, parameter_names(auth)};
      }
      if (operation_token.empty()) {
        AuthParam param = token_param(*scheme);
        // The refusal holds for this scheme alone. If its parameter comes out as `timeout`, it is
        // turned down, but `operation_token` stays empty and a later token scheme with a free name
        // can still fill it.
        if (taken_.contains(param.parameter)) return {};
        taken_.insert(param.parameter);
        operation_token.push_back(std::move(param));
      }
      return {std::string(kOperationToken), SchemeDelivery::OperationToken, {operation_token[0].parameter}};
    }
    if (is_basic_scheme(*scheme)) {
      if (std::holds_alternative<BasicAuth>(auth)) {
        return {std::string(kOwnCredential), SchemeDelivery::ClientBasic, parameter_names(auth)};
      }
      if (operation_basic.empty()) {
        std::vector<AuthParam> params = basic_params(*scheme);
        // Both names are checked before either is taken, so a refusal leaves the plan unchanged.
        if (params[0].parameter == params[1].parameter || taken_.contains(params[0].parameter) ||
            taken_.contains(params[1].parameter)) {
          return {};
        }
        taken_.insert(params[0].parameter);
        taken_.insert(params[1].parameter);
        operation_basic = std::move(params);
      }
      return {std::string(kOperationBasic),
              SchemeDelivery::OperationBasic,
              {operation_basic[0].parameter, operation_basic[1].parameter}};
    }
    // Reached by keys outside a header, such as in the query or a cookie, and by other HTTP
    // schemes.
    return {};
  }

  const openapi::OpenApi& document_;
  const LoweredApi& api_;
  std::set<std::string> taken_;
  std::map<std::string, SchemeHolding> holdings_;
};

// The requirements an operation is held to when every one names schemes only, each of which the client can hold;
// none otherwise (no requirement, one that asks for nothing, or a scheme the SDK cannot send).
template <class Requirements>
std::optional<Alternatives> sendable_alternatives(const Requirements& own, const Requirements& root,
                                                  SecurityPlan& plan) {
  // The operation's own list replaces the root one even when it is empty: `security: []` on an
  // operation switches the root requirements off and ends in nullopt on the next line.
  const auto& effective = own ? own : root;
  if (!effective || effective->empty()) return std::nullopt;
  Alternatives alternatives;
  for (const openapi::SecurityRequirement& requirement : *effective) {
    // An empty requirement allows a call without credentials, so there is nothing to hold the
    // operation to, whatever the other alternatives ask for.
    if (requirement.empty()) return std::nullopt;
    std::vector<std::string> schemes;
    for (const auto& [name, scopes] : requirement) {
      // One such scheme gives up the whole list, not just its alternative: the alternatives left
      // would be stricter than what the document allows. Asking the plan may already have made an
      // operation credential by then.
      if (!plan.holding(name).credential) return std::nullopt;
      schemes.push_back(name);
    }
    alternatives.push_back(std::move(schemes));
  }
  return alternatives;
}

// The schemes must come from `sendable_alternatives`, since `credential` is dereferenced
// unchecked. Two schemes held by one credential give one entry.
std::set<std::string> credentials_of(const std::vector<std::string>& schemes, SecurityPlan& plan) {
  std::set<std::string> credentials;
  for (const std::string& scheme : schemes) credentials.insert(*plan.holding(scheme).credential);
  return credentials;
}

// The credentials that some alternative names and another does without.
void add_dispensable(const Alternatives& alternatives, SecurityPlan& plan, std::set<std::string>& dispensable) {
  // With a single alternative, each credential it names is needed.
  if (alternatives.size() < 2) return;
  std::set<std::string> named;
  std::vector<std::set<std::string>> each;
  for (const std::vector<std::string>& alternative : alternatives) {
    each.push_back(credentials_of(alternative, plan));
    named.insert(each.back().begin(), each.back().end());
  }
  // For a client with bearer auth and a credential header `api_key`, the alternatives (bearer,
  // key) and (bearer) give the sets {client, header api_key} and {client}. The second lacks
  // `header api_key`, which becomes dispensable; `client` is in both and does not.
  for (const std::string& credential : named) {
    for (const std::set<std::string>& credentials : each) {
      if (!credentials.contains(credential)) dispensable.insert(credential);
    }
  }
}

bool is_operation_credential(const std::string& credential) {
  return credential == kOperationToken || credential == kOperationBasic;
}

}  // namespace

// Works in three passes: it gathers the sendable alternatives per operation, attaches them to the
// endpoints that need a choice, then records which operation credentials the client takes and
// which of its own become optional. The API's endpoints, auth, client headers and client variables
// must be filled in before the call.
void lower_operation_security(const openapi::OpenApi& document, LoweredApi& api) {
  SecurityPlan plan(document, api);
  std::map<std::string, Alternatives> by_place;
  std::set<std::string> dispensable;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      std::optional<Alternatives> alternatives = sendable_alternatives(operation->security, document.security, plan);
      if (!alternatives) continue;
      // The set grows over the whole document, so one operation that can do without a credential
      // is enough to make it optional, even if that operation's endpoint is not checked below.
      add_dispensable(*alternatives, plan, dispensable);
      // The key has to match `Endpoint::place` exactly: GET on `/users` gives `paths//users/get`,
      // with the path's own slash kept.
      by_place.emplace("paths/" + path + "/" + naming::ascii_lower(method), std::move(*alternatives));
    }
  }

  std::set<std::string> seen_schemes;
  for (Endpoint& endpoint : api.endpoints) {
    const auto found = by_place.find(endpoint.place);
    if (found == by_place.end()) continue;
    // Only an operation that asks for a credential the client does not send by default chooses among its
    // alternatives; the client's own credentials go out whenever it holds them.
    bool checked = false;
    for (const std::vector<std::string>& alternative : found->second) {
      for (const std::string& scheme : alternative) {
        const std::string& credential = *plan.holding(scheme).credential;
        checked |= is_operation_credential(credential);
      }
    }
    if (!checked) continue;
    // Copied, not moved, because the loop below still reads the alternatives.
    endpoint.security_alternatives = found->second;
    for (const std::vector<std::string>& alternative : found->second) {
      for (const std::string& scheme : alternative) {
        // Each scheme is recorded once, in the order in which checked endpoints first name it.
        if (!seen_schemes.insert(scheme).second) continue;
        const SchemeHolding& holding = plan.holding(scheme);
        api.scheme_credentials.push_back(SchemeCredential{scheme, holding.parameters, holding.delivery});
      }
    }
  }

  // Only the credentials that a checked endpoint sends are taken.
  bool token_used = false;
  bool basic_used = false;
  for (const SchemeCredential& scheme : api.scheme_credentials) {
    token_used |= scheme.delivery == SchemeDelivery::OperationToken;
    basic_used |= scheme.delivery == SchemeDelivery::OperationBasic;
  }
  // The plan may hold a token that nothing sends: an operation asking for a token and a cookie key
  // makes the token, then is given up because of the key. The flags keep such leftovers out of the
  // constructor.
  if (token_used) api.operation_credentials = plan.operation_token;
  // Appended, so that the token comes before the username and the password when both kinds are
  // used.
  if (basic_used) {
    api.operation_credentials.insert(api.operation_credentials.end(), plan.operation_basic.begin(),
                                     plan.operation_basic.end());
  }

  // The client's own credential is dispensable as a whole, so with basic auth the username and the
  // password become optional together.
  if (dispensable.contains(std::string(kOwnCredential))) {
    for (const std::string& name : parameter_names(api.auth)) api.optional_credentials.insert(name);
  }
  for (const ClientHeader& header : api.client_headers) {
    if (header.credential && dispensable.contains("header " + header.parameter)) {
      api.optional_credentials.insert(header.parameter);
    }
  }
}

// Returns copies with the optional credentials relaxed; the API itself keeps the presence its auth
// and headers were given.
ConstructorCredentials constructor_credentials(const LoweredApi& api) {
  ConstructorCredentials taken{api.auth, api.client_headers};
  if (api.optional_credentials.empty()) return taken;
  for (const std::string& name : parameter_names(api.auth)) {
    if (!api.optional_credentials.contains(name)) continue;
    std::visit(
        [](auto& scheme) {
          // Auth kinds without a `required` member are left as they are. The flag belongs to the
          // whole scheme, so one optional parameter name relaxes all of its parameters.
          if constexpr (requires { scheme.required; }) scheme.required = false;
        },
        taken.auth);
  }
  for (ClientHeader& header : taken.headers) {
    if (header.credential && api.optional_credentials.contains(header.parameter)) {
      header.presence = HeaderPresence::Optional;
    }
  }
  return taken;
}

}  // namespace tolvane::ir
