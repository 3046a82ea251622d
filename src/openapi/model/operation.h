// One operation of a path item, as written: every key optional, both spellings of each extension pair kept
// apart, and only the form of each value checked.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/declared_pagination.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/method_name.h"
#include "openapi/model/parameter.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/request_body.h"
#include "openapi/model/response.h"
#include "openapi/model/sdk_group_name.h"
#include "openapi/model/security_requirement.h"
#include "openapi/model/server.h"
#include "openapi/model/streaming.h"

namespace tolvane::openapi {

// An operation's responses: status text to response in document order; keys that begin with "x-" are the
// object's own extensions, skipped with their values.
struct ResponsesMapOptions {
  static constexpr std::string_view expecting = "an OpenAPI responses object";
  static constexpr bool skip_extension_keys = true;
  static constexpr bool read_apart = false;
};

struct Operation {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(Operation);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/operation.def"
  friend bool operator==(const Operation&, const Operation&) = default;
};

template <>
struct RecordTraits<Operation> {
  using Self = Operation;
  static constexpr std::string_view name = "Operation";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/operation.def"
  >;
};

// The field number of an operation key (0 to 27), or 28 for a key the operation does not name.
std::size_t operation_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
