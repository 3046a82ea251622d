// The error classes of the whole SDK.
#include "ir/api/error_union.h"

#include <algorithm>
#include <set>
#include <string>

#include "ir/api/endpoint.h"

namespace tolvane::ir {

std::vector<ErrorClass> error_union(const std::vector<Endpoint>& endpoints) {
  std::vector<ErrorClass> errors;
  std::set<std::string> taken;
  for (const Endpoint& endpoint : endpoints) {
    // Skipped before its class names are taken, so a later supported endpoint can still provide
    // the entry.
    if (!endpoint.supported) continue;
    for (const ErrorClass& error : endpoint.errors) {
      if (taken.insert(error.class_name).second) errors.push_back(error);
    }
  }
  // Names are unique by now, so endpoint order has no influence on the sorted result.
  std::stable_sort(errors.begin(), errors.end(),
                   [](const ErrorClass& a, const ErrorClass& b) { return a.class_name < b.class_name; });
  return errors;
}

}  // namespace tolvane::ir
