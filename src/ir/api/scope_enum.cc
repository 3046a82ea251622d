// The OAuth scopes of the document as an enum.
#include "ir/api/scope_enum.h"

#include "ir/types/docstrings.h"
#include "naming/enum_names.h"
#include "naming/identifiers.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Presence decides, not content: a present flow with no scopes is still returned, and the flows
// after it are not consulted, so scope_enum then gives no enum.
const openapi::OAuthFlow* first_present_flow(const openapi::OAuthFlows& flows) {
  for (const auto* flow : {&flows.authorizationCode, &flows.clientCredentials, &flows.implicit, &flows.password}) {
    if (*flow) return &**flow;
  }
  return nullptr;
}

}  // namespace

std::optional<Enum> scope_enum(const openapi::OpenApi& document) {
  const openapi::SecurityScheme* oauth = nullptr;
  for (const auto& [name, scheme] : document.components.security_schemes) {
    if (scheme.ty == openapi::SecuritySchemeType::oauth2) {
      oauth = &scheme;
      // The search ends at the first oauth2 scheme even if it has no flows; a later scheme is not
      // tried.
      break;
    }
  }
  if (oauth == nullptr || !oauth->flows) return std::nullopt;
  const openapi::OAuthFlow* flow = first_present_flow(*oauth->flows);
  if (flow == nullptr || flow->scopes.empty()) return std::nullopt;

  Enum definition;
  definition.type_name = "OauthScope";
  definition.module_name = "oauth_scope";
  // Two counters, because scopes may collide in one naming style and not in the other. Both live
  // across the loop so that repeats are seen over all scopes.
  naming::RepeatCounts member_names;
  naming::RepeatCounts python_names;
  for (const auto& [scope, description] : flow->scopes) {
    EnumMember member;
    member.name = naming::unique_name(naming::enum_member_name(scope), member_names);
    member.value = scope;
    std::string python_name = naming::safe_identifier(naming::enum_value_identifier(scope));
    // Renamed before unique_name runs, so the counter sees "self_", the name that is really used.
    if (python_name == "self") python_name = "self_";
    member.python_name = naming::unique_name(python_name, python_names);
    // A blank description and one that docstring_text gives nothing for both end as an empty
    // docstring.
    member.docstring = platform::trim_white_space(description).empty()
                           ? std::string()
                           : docstring_text(description).value_or(std::string());
    definition.members.push_back(std::move(member));
  }
  return definition;
}

}  // namespace tolvane::ir
