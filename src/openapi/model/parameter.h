// One parameter of a path item, an operation or the components, as written: no key is required and no
// field is tied to another.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/media_type.h"
#include "openapi/model/parameter_example.h"
#include "openapi/model/parameter_location.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

struct Parameter {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(Parameter);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/parameter.def"
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

template <>
struct RecordTraits<Parameter> {
  using Self = Parameter;
  static constexpr std::string_view name = "Parameter";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/parameter.def"
  >;
};

// The field number of a parameter key (0 to 18), or 19 for a key the parameter does not name.
std::size_t parameter_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
