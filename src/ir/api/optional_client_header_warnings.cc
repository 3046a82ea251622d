// Optional client headers that some operations require.
#include "ir/api/optional_client_header_warnings.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "naming/ascii.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

base::Warnings optional_client_header_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const ClientHeader& header : api.client_headers) {
    // Credentials and headers of any other presence get no warning here.
    if (header.credential || header.presence != HeaderPresence::Optional) continue;
    std::optional<std::string> first;
    std::size_t requiring = 0;
    // The whole document is walked for each such header, to count the operations that require it
    // and keep the place of the first.
    for (const auto& [path, item] : document.paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        // The first declaration of a name counts, as for the header's statistics.
        std::set<std::string> seen;
        for (const openapi::Parameter& parameter : operation->parameters) {
          // Checked before the name is noted, so a query parameter of the same name does not hide
          // the header.
          if (parameter.location != openapi::ParameterLocation::Header) continue;
          // Every header name is noted, matching or not. If an operation declares the header first
          // as optional and again as required, the second is skipped and the operation is not
          // counted. Names are compared exactly, case included.
          if (!seen.insert(parameter.name).second || parameter.name != header.header) continue;
          if (!parameter.required.value_or(false)) continue;
          ++requiring;
          // The path keeps its own leading slash, so GET on `/pets` gives `paths//pets/get`.
          if (!first) first = "paths/" + path + "/" + naming::ascii_lower(method);
        }
      }
    }
    if (!first) continue;
    // The count includes the operation the warning is placed at: 1 gives "the operation requires",
    // 2 "the operation and 1 other require", 3 "the operation and 2 others require".
    const std::string who = requiring == 1 ? "the operation requires"
                                           : "the operation and " + std::to_string(requiring - 1) + " other" +
                                                 (requiring == 2 ? "" : "s") + " require";
    warnings.push_back(
        {*first,
         who + " the header `" + header.header + "`, which the client's constructor takes once, as the optional " +
             "argument `" + header.parameter + "`, since other operations do not require it; a client built " +
             "without it sends none: pass `" + header.parameter + "` when building the client",
         base::WarningKind::ClientHeaderOptional});
  }
  return warnings;
}

}  // namespace tolvane::ir
