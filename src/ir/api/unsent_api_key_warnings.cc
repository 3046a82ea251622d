// Operations whose own `security` asks for an API key in the query or in a cookie, which the SDK never sends.
#include "ir/api/unsent_api_key_warnings.h"

#include <string>

#include "naming/ascii.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

using openapi::ParameterLocation;

// The apiKey scheme of that name when its key goes in the query or in a cookie; none otherwise.
const openapi::SecurityScheme* unsent_key(const openapi::OpenApi& document, const std::string& name) {
  const openapi::SecurityScheme* scheme = document.components.security_schemes.get(name);
  if (scheme == nullptr || scheme->ty != openapi::SecuritySchemeType::apiKey || !scheme->name) return nullptr;
  if (scheme->location != ParameterLocation::Query && scheme->location != ParameterLocation::Cookie) return nullptr;
  return scheme;
}

// The first scheme of the requirement whose key is never sent; none when the requirement can be met without one.
const std::string* requirement_unsent_key(const openapi::OpenApi& document,
                                          const openapi::SecurityRequirement& requirement) {
  for (const auto& [name, scopes] : requirement) {
    if (unsent_key(document, name) != nullptr) return &name;
  }
  return nullptr;
}

std::string how_to_send(const openapi::SecurityScheme& scheme) {
  const std::string& key = *scheme.name;
  if (scheme.location == ParameterLocation::Query) {
    return "pass it with `request_options={\"additional_query_parameters\": {\"" + key + "\": ...}}`";
  }
  return "pass it with `request_options={\"additional_headers\": {\"Cookie\": \"" + key + "=...\"}}`";
}

}  // namespace

base::Warnings unsent_api_key_warnings(const openapi::OpenApi& document) {
  base::Warnings warnings;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->security || operation->security->empty()) continue;
      const std::string* first = nullptr;
      bool every = true;
      for (const openapi::SecurityRequirement& requirement : *operation->security) {
        const std::string* unsent = requirement_unsent_key(document, requirement);
        if (unsent == nullptr) {
          every = false;
          break;
        }
        if (first == nullptr) first = unsent;
      }
      if (!every || first == nullptr) continue;
      const openapi::SecurityScheme& scheme = *document.components.security_schemes.get(*first);
      const bool query = scheme.location == ParameterLocation::Query;
      warnings.push_back(
          {"paths/" + path + "/" + naming::ascii_lower(method) + "/security",
           "the operation asks for the API key `" + *scheme.name + "` " + (query ? "in the query" : "in a cookie") +
               " (security scheme `" + *first + "`), which the SDK never sends: its client carries only a header "
               "API key, a bearer token or basic credentials; " + how_to_send(scheme),
           base::WarningKind::ApiKeyNotSent});
    }
  }
  return warnings;
}

}  // namespace tolvane::ir
