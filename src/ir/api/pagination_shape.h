// Where a paginated endpoint's items and next cursor sit in its response, and what carries the cursor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// The next-cursor path in the response: the field identifiers but the last, and the last.
struct NextCursorPath {
  std::vector<std::string> leading;
  std::string last;
  friend bool operator==(const NextCursorPath&, const NextCursorPath&) = default;
};

struct EndpointPagination {
  std::string results_field;
  std::optional<NextCursorPath> next_cursor;  // absent for offset pagination
  std::string parameter;                      // the query parameter that carries the cursor or offset
  TypeRef item_type = TypeRef::primitive(PrimitiveKind::Any);
  friend bool operator==(const EndpointPagination&, const EndpointPagination&) = default;
};

}  // namespace tolvane::ir
