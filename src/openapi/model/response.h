// One response of an operation or of the components: its reference, description and content.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/media_type.h"
#include "openapi/model/record_special_members.h"

namespace tolvane::openapi {

struct Response {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(Response);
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

// The field number of a response key (0 to 2), or 3 for a key to skip.
std::size_t response_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
