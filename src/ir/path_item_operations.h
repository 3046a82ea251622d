// The operations of a path item in the fixed method order.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The operations that the path item holds, with their upper-case methods, in the order GET, POST, PUT,
// DELETE, PATCH, HEAD; absent ones are left out.
std::vector<std::pair<std::string_view, const openapi::Operation*>> path_item_operations(
    const openapi::PathItem& item);

// The methods of path_item_operations.
std::vector<std::string_view> path_item_methods(const openapi::PathItem& item);

}  // namespace tolvane::ir
