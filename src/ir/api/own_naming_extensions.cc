// The operations that carry their own naming extensions.
#include "ir/api/own_naming_extensions.h"

#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

bool carries_own_naming_extension(const openapi::Operation& operation) {
  return operation.sdk_group_name.tolvane || operation.sdk_method_name.tolvane;
}

}  // namespace

std::unordered_set<const openapi::Operation*> operations_with_own_naming_extensions(const openapi::OpenApi& document) {
  std::unordered_set<const openapi::Operation*> operations;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (carries_own_naming_extension(*operation)) operations.insert(operation);
    }
  }
  return operations;
}

bool has_own_naming_extensions(const openapi::OpenApi& document) {
  return !operations_with_own_naming_extensions(document).empty();
}

}  // namespace tolvane::ir
