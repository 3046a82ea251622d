// One named example of a parameter, a media type or the components.
#pragma once

#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct ParameterExample {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/parameter_example.def"
  friend bool operator==(const ParameterExample&, const ParameterExample&) = default;
};

template <>
struct RecordTraits<ParameterExample> {
  using Self = ParameterExample;
  static constexpr std::string_view name = "ParameterExample";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/parameter_example.def"
  >;
};

}  // namespace tolvane::openapi
