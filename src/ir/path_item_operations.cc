// The operations of a path item in the fixed method order.
#include "ir/path_item_operations.h"

namespace tolvane::ir {

// Collects the operations a path item holds by walking a fixed table of slots, so the order comes
// from the table and not from the API document. The returned pointers aim into the item passed in,
// which must outlive them. The list of methods is built from the same walk, so both lists agree
// index for index.
std::vector<std::pair<std::string_view, const openapi::Operation*>> path_item_operations(
    const openapi::PathItem& item) {
  std::vector<std::pair<std::string_view, const openapi::Operation*>> operations;
  const std::pair<std::string_view, const std::optional<openapi::Operation>*> slots[] = {
      {"GET", &item.get},     {"POST", &item.post},   {"PUT", &item.put},
      {"DELETE", &item.delete_}, {"PATCH", &item.patch}, {"HEAD", &item.head}};
  for (const auto& [method, operation] : slots) {
    if (*operation) operations.emplace_back(method, &**operation);
  }
  return operations;
}

std::vector<std::string_view> path_item_methods(const openapi::PathItem& item) {
  std::vector<std::string_view> methods;
  for (const auto& [method, operation] : path_item_operations(item)) methods.push_back(method);
  return methods;
}

}  // namespace tolvane::ir
