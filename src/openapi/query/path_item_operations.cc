// The operations of a path item in the fixed method order GET, POST, PUT, DELETE, PATCH, HEAD.
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

// Lists the operations a path item holds by walking kOperationSlots, whose member pointers select
// each slot and whose order fixes the order of the results. The listed pointers refer to
// operations inside the path item, so they hold only while it lives and its slots are left alone.
std::vector<std::pair<std::string_view, const openapi::Operation*>> path_item_operations(
    const openapi::PathItem& item) {
  std::vector<std::pair<std::string_view, const openapi::Operation*>> operations;
  for (const OperationSlot& slot : kOperationSlots) {
    if (const auto& operation = item.*slot.operation) {
      operations.emplace_back(slot.method, &*operation);
    }
  }
  return operations;
}

// The same walk over a mutable path item, for callers that change operations in place.
std::vector<std::pair<std::string_view, openapi::Operation*>> path_item_operations(openapi::PathItem& item) {
  std::vector<std::pair<std::string_view, openapi::Operation*>> operations;
  for (const OperationSlot& slot : kOperationSlots) {
    if (auto& operation = item.*slot.operation) {
      operations.emplace_back(slot.method, &*operation);
    }
  }
  return operations;
}

std::vector<std::string_view> path_item_methods(const openapi::PathItem& item) {
  std::vector<std::string_view> methods;
  for (const auto& [method, operation] : path_item_operations(item)) methods.push_back(method);
  return methods;
}

bool has_no_operations(const openapi::PathItem& item) {
  for (const OperationSlot& slot : kOperationSlots) {
    // Stops at the first filled slot and builds no list.
    if (item.*slot.operation) return false;
  }
  return true;
}

}  // namespace tolvane::ir
