// The flows object of an OAuth 2 security scheme and its flows: which flows are declared, and their scopes.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct OAuthFlow {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/oauth_flow.def"
  friend bool operator==(const OAuthFlow&, const OAuthFlow&) = default;
};

template <>
struct RecordTraits<OAuthFlow> {
  using Self = OAuthFlow;
  static constexpr std::string_view name = "OAuthFlow";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/oauth_flow.def"
  >;
};

struct OAuthFlows {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/oauth_flows.def"
  friend bool operator==(const OAuthFlows&, const OAuthFlows&) = default;
};

template <>
struct RecordTraits<OAuthFlows> {
  using Self = OAuthFlows;
  static constexpr std::string_view name = "OAuthFlows";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/oauth_flows.def"
  >;
};

}  // namespace tolvane::openapi
