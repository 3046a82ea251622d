// The header and query names of the document's apiKey schemes.
#include "ir/api/api_key_names.h"

namespace tolvane::ir {

std::vector<ApiKeyName> api_key_names(const openapi::OpenApi& document) {
  std::vector<ApiKeyName> names;
  for (const auto& [scheme_name, scheme] : document.components.security_schemes) {
    if (scheme.ty != openapi::SecuritySchemeType::apiKey || !scheme.name || scheme.name->empty()) continue;
    if (scheme.location == openapi::ParameterLocation::Header) names.push_back({*scheme.name, false});
    if (scheme.location == openapi::ParameterLocation::Query) names.push_back({*scheme.name, true});
  }
  return names;
}

}  // namespace tolvane::ir
