// Server URL variables that the root client's constructor takes but never uses (as the reference writes it).
#include "ir/api/unused_server_variable_warnings.h"

#include <string>
#include <vector>

#include "base/departure.h"
#include "base/join.h"

namespace tolvane::ir {

base::Warnings unused_server_variable_warnings(const LoweredApi& api) {
  if (!api.environments || api.environments->url_fields.empty() || api.environments->url_variables.empty()) return {};
  // The constructor makes the environment's `base` from the variables.
  if (departs(api.options.departures, base::Departure::kServerVariablesBesideOperationServers)) return {};
  const Environments& environments = *api.environments;
  std::vector<std::string> quoted;
  for (const UrlVariable& variable : environments.url_variables) quoted.push_back("`" + variable.name + "`");
  const std::string names = base::join_listed(quoted);
  const bool one = environments.url_variables.size() == 1;
  return {{"servers",
           "the client's constructor takes the server URL variable" + std::string(one ? " " : "s ") + names +
               " but does not use " + (one ? "it" : "them") +
               ": operations name servers of their own, so every request goes to a URL of the environment; pass "
               "`environment=" + environments.class_name + "(...)` with the URLs to reach",
           base::WarningKind::ServerVariableUnused}};
}

}  // namespace tolvane::ir
