// The operations of a path item in the fixed method order.
#pragma once

#include <string_view>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The upper-case methods of the operations that the path item holds, in the order GET, POST, PUT, DELETE,
// PATCH, HEAD.
std::vector<std::string_view> path_item_methods(const openapi::PathItem& item);

}  // namespace tolvane::ir
