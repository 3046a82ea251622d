// The checks without a refusal id on the lowered API.
#include "document_refusals/lowered_name_checks.h"

#include <map>
#include <string_view>
#include <variant>
#include <vector>

#include "document_refusals/refusal_helpers.h"
#include "naming/ascii.h"

namespace tolvane::document_refusals {

namespace {

// Walks the endpoints in order and stops at the first header that `first_non_token_header_name`
// returns; a null result means that the endpoint has none to report.
std::optional<std::string> idempotency_header_names(const ir::LoweredApi& api) {
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (const ir::HeaderParameter* header = first_non_token_header_name(endpoint.idempotency_headers)) {
      return "the document's `x-vorn-idempotency-headers` (or `x-tolvane-idempotency-headers`) names `" +
             escaped_form(header->name) +
             "`, which is no HTTP header name; declare a header name of letters, digits and "
             "`!#$%&'*+-.^_`|~` only";
    }
  }
  return std::nullopt;
}

std::optional<std::string> header_prefix(const ir::LoweredApi& api) {
  const auto* key = std::get_if<ir::HeaderKeyAuth>(&api.auth);
  // The tests run from left to right, so the prefix is read only when the auth is a header key and
  // has one. A single brace is enough: `Token {` is refused, while `Token ` passes.
  if (key == nullptr || !key->prefix || key->prefix->find_first_of("{}") == std::string::npos) return std::nullopt;
  return "a security scheme's header prefix `" + *key->prefix +
         "` carries `{` or `}`, which the client's f-string would read as interpolation; declare the prefix "
         "without braces";
}

// Three passes, each over its whole list: member names first, then empty field names, then the
// field name `base`. A document with several of these problems gets the message of the earliest
// pass.
std::optional<std::string> environment_names(const ir::LoweredApi& api) {
  if (!api.environments) return std::nullopt;
  const ir::Environments& environments = *api.environments;
  // Holds pointers to the names inside `api`, not copies. The default environment comes first, so
  // its name is reported before that of any other.
  std::vector<const std::string*> members = {&environments.default_environment.name};
  for (const ir::EnvironmentUrl& other : environments.other_environments) members.push_back(&other.name);
  for (const std::string* name : members) {
    if (!is_not_plain_identifier(*name)) continue;
    // The empty test must come first, since `front()` on an empty string is undefined. An empty
    // name that fails the identifier test therefore gets the general message below, while `2nd`
    // would get the one about digits.
    if (!name->empty() && naming::is_digit(name->front())) {
      return "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `" + *name +
             "`, which starts with a digit and is no Python identifier; give that server a name starting with a "
             "letter";
    }
    return "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `" +
           escaped_form(*name) +
           "`, which is no ASCII Python identifier; give that server a name of ASCII letters, digits and "
           "separators";
  }
  for (const ir::EnvironmentUrl& field : environments.url_fields) {
    if (!field.name.empty()) continue;
    return std::string(
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names no environment field once "
        "separators are dropped; give that server a name with a letter or digit");
  }
  // The comparison is exact and case-sensitive: `base` is refused, `Base` is not.
  for (const ir::EnvironmentUrl& field : environments.url_fields) {
    if (field.name != "base") continue;
    return std::string(
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names the environment field "
        "`base`, which holds the document's own server URL; give that server another name");
  }
  return std::nullopt;
}

// Runs before `constructor_parameters`, which would also stop at the repeated name but could only
// say that one credential clashes with another; this message names the extension to change.
std::optional<std::string> basic_names(const ir::LoweredApi& api) {
  const auto* basic = std::get_if<ir::BasicAuth>(&api.auth);
  if (basic == nullptr || basic->username.parameter != basic->password.parameter) return std::nullopt;
  return "the basic scheme's `x-vorn-basic` (or `x-tolvane-basic`) names both its username and its password `" +
         basic->username.parameter + "`; give them distinct names";
}

// The credential parameters of the client auth, in the constructor's order.
std::vector<std::string> auth_parameters(const ir::ClientAuth& auth) {
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) {
    return {basic->username.parameter, basic->password.parameter};
  }
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) return {key->credential.parameter};
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) return {bearer->token.parameter};
  // Any other kind of auth adds no credential parameter, so the loops over this list simply have
  // nothing to do for it.
  return {};
}

// Only words the message: the caller has already found the name reserved. An empty name has
// nothing to quote, so it gets a text of its own.
std::string reserved_credential(std::string_view name) {
  if (name.empty()) {
    return "a security scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension names its credential with "
           "separators only, which leaves no Python parameter name; name it with a letter or digit";
  }
  std::string quoted = "`" + std::string(name) + "`";
  return "a security scheme names its credential " + quoted + ", which is the client constructor's own " + quoted +
         " parameter; name it otherwise with the scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension";
}

// Gathers the auth's credentials and those carried by client headers, then reports the first
// reserved one. A header's own parameter is left to `constructor_parameters`.
std::optional<std::string> credential_names(const ir::LoweredApi& api) {
  std::vector<std::string> names = auth_parameters(api.auth);
  for (const ir::ClientHeader& header : api.client_headers) {
    if (header.credential) names.push_back(header.credential->parameter);
  }
  for (const std::string& name : names) {
    if (is_reserved_client_parameter(name)) return reserved_credential(name);
  }
  return std::nullopt;
}

// Who puts a parameter into the root client's constructor.
struct ParameterSource {
  // The kind decides which sources may share a name. `DefaultedHeader` is apart from `Header`
  // because a header with a default may share its parameter with nothing.
  enum class Kind { Credential, Variable, Header, DefaultedHeader } kind;
  std::string description;  // as a message names it
};

bool is_defaulted(const ir::ClientHeader& header) {
  return header.presence == ir::HeaderPresence::Defaulted || header.presence == ir::HeaderPresence::OptionalDefaulted;
}

// The client passes a credential through a client header's parameter of the same name, and merges headers
// that share a parameter; any other pair of sources with one name repeats an argument of the constructor.
bool may_share(ParameterSource::Kind earlier, ParameterSource::Kind later) {
  using enum ParameterSource::Kind;
  // The order of the arguments matters: a credential followed by a header passes, the reverse does
  // not. `constructor_parameters` lists credentials before headers, so it asks only in the passing
  // order.
  return (earlier == Credential && later == Header) || (earlier == Header && later == Header);
}

// Lists every source first, in the order credentials, variables, headers, then checks the names in
// that order. A clash is thus reported against the later source, with the earlier one named as the
// holder.
std::optional<std::string> constructor_parameters(const ir::LoweredApi& api) {
  using enum ParameterSource::Kind;
  std::vector<std::pair<std::string, ParameterSource>> parameters;
  for (const std::string& name : auth_parameters(api.auth)) {
    parameters.push_back({name, {Credential, "a security scheme's credential"}});
  }
  for (const ir::ClientVariable& variable : api.client_variables) {
    parameters.push_back({variable.parameter, {Variable, "the client variable `" + escaped_form(variable.name) + "`"}});
  }
  for (const ir::ClientHeader& header : api.client_headers) {
    parameters.push_back({header.parameter,
                          {is_defaulted(header) ? DefaultedHeader : Header,
                           "the client header `" + escaped_form(header.header) + "`"}});
  }
  // Points at elements of `parameters`, so that vector must be complete before this loop: adding
  // to it could move its elements and leave these pointers dangling.
  std::map<std::string, const ParameterSource*> taken;
  for (const auto& [name, source] : parameters) {
    // Credentials are skipped because `credential_names`, which runs earlier, has already refused
    // the reserved ones with its own message.
    if (source.kind != Credential && is_reserved_client_parameter(name)) {
      if (name.empty()) {
        return source.description + " leaves no Python parameter name for the client constructor; give it a name "
                                    "with a letter or digit";
      }
      const std::string quoted = "`" + name + "`";
      return source.description + " makes the constructor parameter " + quoted +
             ", which is the client constructor's own " + quoted + " parameter; give it another name";
    }
    // `try_emplace` keeps the first holder of a name, so later sources are compared with that one
    // alone. With a credential `token` and two plain headers `token`, both headers are measured
    // against the credential and pass; a defaulted header `token` would be refused.
    auto [earlier, added] = taken.try_emplace(name, &source);
    if (added || may_share(earlier->second->kind, source.kind)) continue;
    return source.description + " makes the constructor parameter `" + name + "`, which " +
           earlier->second->description + " already makes; give them distinct names";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> check_lowered_names(const ir::LoweredApi& api) {
  using Check = std::optional<std::string> (*)(const ir::LoweredApi&);
  // The order is part of the result: `basic_names` and `credential_names` must stay ahead of
  // `constructor_parameters`, which relies on the latter for reserved credentials and words a
  // repeated one less precisely than the former.
  for (const Check check : {idempotency_header_names, header_prefix, environment_names, basic_names,
                            credential_names, constructor_parameters}) {
    if (std::optional<std::string> finding = check(api)) return finding;
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
