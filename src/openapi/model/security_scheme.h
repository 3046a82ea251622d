// A security scheme of the components: how a client authenticates, as written, with the extension pairs
// that name the SDK's credential parameters (kept raw; their consumers interpret them).
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/oauth_flows.h"
#include "openapi/model/parameter_location.h"
#include "openapi/model/security_scheme_type.h"

namespace tolvane::openapi {

struct SecurityScheme {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/security_scheme.def"
  friend bool operator==(const SecurityScheme&, const SecurityScheme&) = default;
};

template <>
struct RecordTraits<SecurityScheme> {
  using Self = SecurityScheme;
  static constexpr std::string_view name = "SecurityScheme";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/security_scheme.def"
  >;
};

}  // namespace tolvane::openapi
