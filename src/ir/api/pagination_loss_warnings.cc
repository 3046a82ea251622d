// Operations whose pagination the flat layout drops.
#include "ir/api/pagination_loss_warnings.h"

#include "ir/api/written_operations.h"

namespace tolvane::ir {

base::Warnings pagination_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    if (!endpoint->pagination_dropped) continue;
    warnings.push_back({place,
                        "pagination left out: in the flat layout the method returns each page's response without a "
                        "pager; generate with the packaged layout (`--layout packaged`) to page through the results",
                        base::WarningKind::PaginationLeftOut});
  }
  return warnings;
}

}  // namespace tolvane::ir
