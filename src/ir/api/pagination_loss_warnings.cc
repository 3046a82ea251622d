// Operations whose pagination the flat layout drops.
#include "ir/api/pagination_loss_warnings.h"

#include <string>
#include <variant>
#include <vector>

#include "ir/api/success_responses.h"
#include "ir/api/written_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::ir {

// Reports pagination that an operation asks for and its method does not offer, by walking the
// written operations of the lowered API. One function makes new warnings from the endpoints'
// dropped flag; the other adds no warning but lengthens those already gathered, so it must run
// after the schema warnings are in `warnings`.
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

void note_pagers_lost_with_schemas(const openapi::OpenApi& document, const LoweredApi& api,
                                   base::Warnings& warnings) {
  if (api.options.layout == settings::Layout::Flat) return;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    const auto& declared = operation->pagination.pick();
    // Only a declared `Pagination` value without a pager on the endpoint counts; another
    // alternative of the variant is passed over.
    if (!declared || !std::holds_alternative<openapi::Pagination>(*declared) || endpoint->pagination) continue;
    // The trailing slash ends the name: `components/schemas/Page/` does not match a place under
    // `components/schemas/PageInfo/`.
    std::vector<std::string> prefixes = {place + "/responses/"};
    const openapi::Schema* body = success_response_schema(*operation);
    if (body != nullptr && body->reference) {
      if (std::optional<std::string_view> name = openapi::component_schema_ref_name(*body->reference)) {
        prefixes.push_back("components/schemas/" + std::string(*name) + "/");
      }
    }
    const std::string label = "the pager of " + std::string(endpoint->request_method) + " " + endpoint->path;
    for (base::Warning& warning : warnings) {
      if (warning.kind != base::WarningKind::SchemaWithoutType) continue;
      for (const std::string& prefix : prefixes) {
        if (!warning.place.starts_with(prefix)) continue;
        warning.what += "; " + label + ", which reads its page through this schema, is left out with it";
        // One match is enough, so an operation adds its label once per warning; several operations
        // may each add theirs.
        break;
      }
    }
  }
}

}  // namespace tolvane::ir
