// The refusal of OpenAPI versions other than 3.0.x and 3.1.x.
#include "document_refusals/raw/version_refusal.h"

#include <string>

namespace tolvane::document_refusals {

Refused check_openapi_version(std::string_view version) {
  if (!version.starts_with("3.")) return std::nullopt;
  if (version.size() >= 4 && (version.starts_with("3.0.") || version.starts_with("3.1."))) return std::nullopt;
  return RefusalFinding(DocumentRefusal::kUnsupportedOpenapiVersion, "openapi " + std::string(version));
}

}  // namespace tolvane::document_refusals
