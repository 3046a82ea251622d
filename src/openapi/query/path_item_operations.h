// The operations of a path item in the fixed method order GET, POST, PUT, DELETE, PATCH, HEAD.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "openapi/model/path_item.h"

namespace tolvane::ir {

// One operation slot of a path item: the method in upper case and the member that holds its operation.
struct OperationSlot {
  std::string_view method;
  decltype(openapi::PathItem::get) openapi::PathItem::*operation;
};

// The six slots, in the fixed order; every walk over a path item's operations goes through this table.
inline constexpr std::array<OperationSlot, 6> kOperationSlots = {{
    {"GET", &openapi::PathItem::get},
    {"POST", &openapi::PathItem::post},
    {"PUT", &openapi::PathItem::put},
    {"DELETE", &openapi::PathItem::delete_},
    {"PATCH", &openapi::PathItem::patch},
    {"HEAD", &openapi::PathItem::head},
}};

// The operations that the path item holds, with their upper-case methods, in the fixed order; absent slots
// are left out, so a path item without operations gives the empty list.
std::vector<std::pair<std::string_view, const openapi::Operation*>> path_item_operations(
    const openapi::PathItem& item);
std::vector<std::pair<std::string_view, openapi::Operation*>> path_item_operations(openapi::PathItem& item);

// The upper-case methods of the operations that the path item holds, in the fixed order.
std::vector<std::string_view> path_item_methods(const openapi::PathItem& item);

// True when no slot of the path item holds an operation.
bool has_no_operations(const openapi::PathItem& item);

}  // namespace tolvane::ir
