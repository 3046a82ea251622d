// One entry of the document's global-headers extension.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// Builds a record and its field table from the same rows, so that its members and its dump stay in
// step.
struct GlobalHeaderExtension {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/global_header_extension.def"
  // Compares member by member, so each row's type needs an equality of its own.
  friend bool operator==(const GlobalHeaderExtension&, const GlobalHeaderExtension&) = default;
};

template <>
struct RecordTraits<GlobalHeaderExtension> {
  using Self = GlobalHeaderExtension;
  static constexpr std::string_view name = "GlobalHeaderExtension";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/global_header_extension.def"
  >;
};

}  // namespace tolvane::openapi
