// The operations of a path item in the fixed method order GET, POST, PUT, DELETE, PATCH, HEAD.
#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

std::vector<std::pair<std::string_view, const Operation*>> path_item_operations(const PathItem& item) {
  std::vector<std::pair<std::string_view, const Operation*>> operations;
  for (const OperationSlot& slot : kOperationSlots) {
    if (const auto& operation = item.*slot.operation) {
      operations.emplace_back(slot.method, &*operation);
    }
  }
  return operations;
}

std::vector<std::pair<std::string_view, Operation*>> path_item_operations(PathItem& item) {
  std::vector<std::pair<std::string_view, Operation*>> operations;
  for (const OperationSlot& slot : kOperationSlots) {
    if (auto& operation = item.*slot.operation) {
      operations.emplace_back(slot.method, &*operation);
    }
  }
  return operations;
}

std::vector<std::string_view> path_item_methods(const PathItem& item) {
  std::vector<std::string_view> methods;
  for (const auto& [method, operation] : path_item_operations(item)) methods.push_back(method);
  return methods;
}

bool has_no_operations(const PathItem& item) {
  for (const OperationSlot& slot : kOperationSlots) {
    if (item.*slot.operation) return false;
  }
  return true;
}

}  // namespace tolvane::openapi
