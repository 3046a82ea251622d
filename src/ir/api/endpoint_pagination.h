// The pager of an endpoint: which response field holds the page's items, where the next cursor is, which
// query parameter carries the cursor or the offset, and the item type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/pagination_shape.h"
#include "ir/api/parameters.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The text after the first "." of the contract's next_cursor (all of it without "."); none when absent.
std::optional<std::string> next_cursor_path(const openapi::Pagination& contract);

// The text split at every "." (empty pieces kept), each piece a field identifier.
std::vector<std::string> field_identifier_path(std::string_view text);

// None when the operation declares no contract or the contract does not fit the operation.
std::optional<EndpointPagination> lower_pagination(const openapi::OpenApi& document,
                                                   const openapi::Operation& operation,
                                                   const std::vector<QueryParameter>& query_parameters);

}  // namespace tolvane::ir
