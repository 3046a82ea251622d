// One response of an operation or of the components: its reference, description and content.
#pragma once

#include <string_view>

#include "openapi/model/media_type.h"
#include "openapi/read/field_kinds.h"

namespace tolvane::openapi {

struct Response {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/response.def"
  friend bool operator==(const Response&, const Response&) = default;
};

template <>
struct RecordTraits<Response> {
  using Self = Response;
  static constexpr std::string_view name = "Response";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/response.def"
  >;
};

}  // namespace tolvane::openapi
