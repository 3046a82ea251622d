// The words of security scheme types and HTTP authentication schemes.
#include "openapi/model/security_scheme_type.h"

#include <array>

namespace tolvane::openapi {
namespace {

constexpr std::array<std::string_view, 6> kTypeNames = {"apiKey", "http", "oauth2", "openIdConnect", "mutualTLS",
                                                        "Other"};

}  // namespace

SecuritySchemeType security_scheme_type_from_name(std::string_view name) {
  // The last name, "Other", is the catch-all's own name and not a document word.
  for (std::size_t i = 0; i + 1 < kTypeNames.size(); ++i)
    if (name == kTypeNames[i]) return static_cast<SecuritySchemeType>(i);
  return SecuritySchemeType::Other;
}

std::string_view security_scheme_type_name(SecuritySchemeType type) {
  return kTypeNames[static_cast<std::size_t>(type)];
}

HttpScheme http_scheme_from_text(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lowered == "bearer") return HttpScheme::Bearer;
  if (lowered == "basic") return HttpScheme::Basic;
  return HttpScheme::Other;
}

std::string_view http_scheme_name(HttpScheme scheme) {
  switch (scheme) {
    case HttpScheme::Bearer: return "Bearer";
    case HttpScheme::Basic: return "Basic";
    case HttpScheme::Other: return "Other";
  }
  return "Other";
}

}  // namespace tolvane::openapi
