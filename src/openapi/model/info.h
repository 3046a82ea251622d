// The document's info record.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// Declares a plain record whose members and field table both come from info.def.
struct Info {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/info.def"
  friend bool operator==(const Info&, const Info&) = default;
};

// Self must be declared before the list, since the field rows name their members as &Self::name.
template <>
struct RecordTraits<Info> {
  using Self = Info;
  static constexpr std::string_view name = "Info";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/info.def"
  >;
};

}  // namespace tolvane::openapi
