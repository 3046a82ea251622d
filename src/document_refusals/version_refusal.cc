// The refusal of OpenAPI versions other than 3.0.x and 3.1.x.
#include "document_refusals/version_refusal.h"

#include <string>

namespace tolvane::document_refusals {

base::Status check_openapi_version(std::string_view version, const std::filesystem::path& spec, bool vorn_strict) {
  if (!version.starts_with("3.")) return {};
  if (version.size() >= 4 && (version.starts_with("3.0.") || version.starts_with("3.1."))) return {};
  std::string message = "unsupported-openapi-version: openapi ";
  message += version;
  if (vorn_strict) message += " (vorn-strict refusal)";
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace tolvane::document_refusals
