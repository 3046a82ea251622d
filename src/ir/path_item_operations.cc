// The operations of a path item in the fixed method order.
#include "ir/path_item_operations.h"

namespace tolvane::ir {

// The path item record holds no operations yet; they come with the records of paths and operations.
std::vector<std::string_view> path_item_methods(const openapi::PathItem&) { return {}; }

}  // namespace tolvane::ir
