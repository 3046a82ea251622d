// The request body of an operation or of the components: reference, required flag (absent, false or true),
// description and content.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/media_type.h"
#include "openapi/model/record_special_members.h"

namespace tolvane::openapi {

struct RequestBody {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(RequestBody);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/request_body.def"
  friend bool operator==(const RequestBody&, const RequestBody&) = default;
};

template <>
struct RecordTraits<RequestBody> {
  using Self = RequestBody;
  static constexpr std::string_view name = "RequestBody";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/request_body.def"
  >;
  using extras = FieldListOf<void
#define TOLVANE_DEF_EXTRAS
#include "openapi/model/request_body.def"
  >;
};

// The field number of a request body key (0 to 3), or 4 for a key to skip.
std::size_t request_body_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
