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
  // The field identifiers on the way to the results field, for a dotted `results` path; empty at the top level.
  std::vector<std::string> results_leading = {};
  // The first page number of offset pagination: the page parameter's declared integer default, else 1.
  std::string first_page = "1";
  // Written where the reference writes no pager: the results lie below the top level, or the items' schema has no
  // type of the reference's own (an inline object, {}, an array, a composition).
  bool beyond_reference = false;
  friend bool operator==(const EndpointPagination&, const EndpointPagination&) = default;
};

}  // namespace tolvane::ir
