// The pager of an endpoint: which response field holds the page's items, where the next cursor is, which
// query parameter carries the cursor or the offset, and the item type.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "ir/api/pagination_shape.h"
#include "ir/api/parameters.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The text after the first "." of the contract's next_cursor (all of it without "."); none when absent.
std::optional<std::string> next_cursor_path(const openapi::Pagination& contract);

// The text split at every "." (empty pieces kept), each piece a field identifier.
std::vector<std::string> field_identifier_path(std::string_view text);

// A type definition of the operation's lowering or of the components by name; null when there is none.
using PageTypeLookup = std::function<const TypeDefinition*(const std::string&)>;

// What the pager is lowered from besides the query parameters.
struct PaginationInputs {
  const openapi::OpenApi& document;
  const openapi::Operation& operation;
  const std::optional<TypeRef>& response_type;  // the endpoint's, lowered
  PageTypeLookup find_type;                     // the models the response type leads to
  base::DepartureOptions departures;
};

// None when the operation declares no contract or the contract does not fit the operation. A `results` path whose
// whole text is no property of the response is looked up step by step at its dots; items whose schema gives no
// type of its own are typed as the response model parses them.
std::optional<EndpointPagination> lower_pagination(const PaginationInputs& inputs,
                                                   const std::vector<QueryParameter>& query_parameters);

}  // namespace tolvane::ir
