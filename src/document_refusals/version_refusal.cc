// The refusal of OpenAPI versions other than 3.0.x and 3.1.x.
#include "document_refusals/version_refusal.h"

#include <string>

#include "document_refusals/refusal_messages.h"

namespace tolvane::document_refusals {

base::Status check_openapi_version(std::string_view version, const std::filesystem::path& spec, bool vorn_strict) {
  if (!version.starts_with("3.")) return {};
  if (version.size() >= 4 && (version.starts_with("3.0.") || version.starts_with("3.1."))) return {};
  return document_refusal(spec, vorn_strict, DocumentRefusal::kUnsupportedOpenapiVersion,
                          "openapi " + std::string(version));
}

}  // namespace tolvane::document_refusals
