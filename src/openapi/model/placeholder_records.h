// Records whose tables are not filled yet: each is declared here without fields, so that every key of it is
// skipped and a null or a mapping reads as the empty record. TO BE FILLED: each one moves to its own
// `.def` file and header (like info.def / info.h) when its table is written; the records that hold them
// need no change.
#pragma once

#include <string_view>

#include "openapi/read/field_kinds.h"

#define TOLVANE_PLACEHOLDER_RECORD(Type)                                 \
  struct Type {                                                          \
    friend bool operator==(const Type&, const Type&) = default;          \
  };                                                                     \
  template <>                                                            \
  struct RecordTraits<Type> {                                            \
    static constexpr std::string_view name = #Type;                      \
    using fields = FieldList<>;                                          \
  }

namespace tolvane::openapi {

TOLVANE_PLACEHOLDER_RECORD(PathItem);          // TO BE FILLED: $ref, operations, parameters
TOLVANE_PLACEHOLDER_RECORD(Server);            // TO BE FILLED: url, description, variables, extensions
TOLVANE_PLACEHOLDER_RECORD(Parameter);         // TO BE FILLED
TOLVANE_PLACEHOLDER_RECORD(Response);          // TO BE FILLED
TOLVANE_PLACEHOLDER_RECORD(RequestBody);       // TO BE FILLED
TOLVANE_PLACEHOLDER_RECORD(ParameterExample);  // TO BE FILLED
TOLVANE_PLACEHOLDER_RECORD(SecurityScheme);    // TO BE FILLED

}  // namespace tolvane::openapi

#undef TOLVANE_PLACEHOLDER_RECORD
