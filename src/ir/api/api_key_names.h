// The names under which the document's API keys travel: the header or query parameter of each apiKey scheme.
#pragma once

#include <string>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct ApiKeyName {
  std::string name;       // the header or query parameter, as the scheme spells it
  bool in_query = false;  // in the query; otherwise in a header
  friend bool operator==(const ApiKeyName&, const ApiKeyName&) = default;
};

// Every apiKey scheme of components/securitySchemes with a name, in a header or the query, in map order; whether an
// operation asks for it or not, since a caller may send any of them through request_options.
std::vector<ApiKeyName> api_key_names(const openapi::OpenApi& document);

}  // namespace tolvane::ir
