// What emission leaves out of the SDK: endpoints that are not supported, and the sub-clients that are not
// written because one of their endpoints is not supported.
#include "emit/left_out_warnings.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "emit/emission_plan.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit {

namespace {

std::string count_of(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

base::Warnings left_out_warnings(const ir::LoweredApi& api) {
  base::Warnings warnings;
  // The variants of one operation (by media type, streaming or not) are endpoints of their own: one warning
  // each place and reason.
  std::set<std::pair<std::string, std::string>> said;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.supported || !said.emplace(endpoint.place, endpoint.unsupported_reason).second) continue;
    warnings.push_back({endpoint.place, "endpoint left out: " + endpoint.unsupported_reason,
                        base::WarningKind::OperationLeftOut});
  }
  const EmissionPlan plan = plan_emission(api);
  std::vector<std::string> warned;
  for (const std::string& path : api.subclient_paths) {
    if (std::find(plan.written_subclient_paths.begin(), plan.written_subclient_paths.end(), path) !=
            plan.written_subclient_paths.end() ||
        std::find(warned.begin(), warned.end(), path) != warned.end()) {
      continue;
    }
    const std::vector<const ir::Endpoint*> endpoints = endpoints_of(api, path);
    std::vector<const ir::Endpoint*> unsupported;
    for (const ir::Endpoint* endpoint : endpoints) {
      if (!endpoint->supported) unsupported.push_back(endpoint);
    }
    if (unsupported.empty()) continue;
    warned.push_back(path);
    std::string what = "left out with " + std::string(endpoints.size() == 1 ? "its " : "all ") +
                       count_of(endpoints.size(), "endpoint") + ", because ";
    if (unsupported.size() == 1) {
      what += unsupported.front()->place + " is not supported";
    } else {
      what += std::to_string(unsupported.size()) + " of them are not supported, the first " +
              unsupported.front()->place;
    }
    warnings.push_back({"sub-client " + path, what, base::WarningKind::SubClientLeftOut});
  }
  return warnings;
}

}  // namespace tolvane::emit
