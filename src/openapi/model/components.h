// The document's components block.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/parameter.h"
#include "openapi/model/parameter_example.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/request_body.h"
#include "openapi/model/response.h"
#include "openapi/model/schema.h"
#include "openapi/model/security_scheme.h"

namespace tolvane::openapi {

// Expands one row list twice, into the struct's data members and into the field table of its
// RecordTraits, so that a row added to components.def reaches both. dump_record walks that table
// to write the members in row order.
struct Components {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(Components);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/components.def"
  friend bool operator==(const Components&, const Components&) = default;
};

template <>
struct RecordTraits<Components> {
  using Self = Components;
  static constexpr std::string_view name = "Components";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/components.def"
  >;
};

}  // namespace tolvane::openapi
