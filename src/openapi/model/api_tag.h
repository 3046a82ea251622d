// One tag declared at the document's top level.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct ApiTag {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/api_tag.def"
  friend bool operator==(const ApiTag&, const ApiTag&) = default;
};

template <>
struct RecordTraits<ApiTag> {
  using Self = ApiTag;
  static constexpr std::string_view name = "ApiTag";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/api_tag.def"
  >;
};

}  // namespace tolvane::openapi
