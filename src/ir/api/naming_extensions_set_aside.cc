// Taking the operations' own naming extensions out of a document and giving them back.
#include "ir/api/naming_extensions_set_aside.h"

#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

// Finds the operations that carry a naming extension of our own, and takes those extensions out of
// a document for the lifetime of a guard object. The guard's constructor moves both values of each
// operation into a list and leaves the fields empty; its destructor walks the paths again and
// hands the values back by position. Both walks must therefore meet the same operations in the
// same order.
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

NamingExtensionsSetAside::NamingExtensionsSetAside(openapi::OpenApi& document) : document_(document) {
  for (auto& [path, item] : document_.paths) {
    for (auto& [method, operation] : openapi::path_item_operations(item)) {
      // An operation with neither extension gets an entry too, a pair of nullopts, so that the nth
      // entry belongs to the nth operation of the walk.
      taken_.emplace_back(std::exchange(operation->sdk_group_name.tolvane, std::nullopt),
                          std::exchange(operation->sdk_method_name.tolvane, std::nullopt));
    }
  }
}

NamingExtensionsSetAside::~NamingExtensionsSetAside() {
  auto back = taken_.begin();
  for (auto& [path, item] : document_.paths) {
    for (auto& [method, operation] : openapi::path_item_operations(item)) {
      operation->sdk_group_name.tolvane = std::move(back->first);
      operation->sdk_method_name.tolvane = std::move(back->second);
      ++back;
    }
  }
}

}  // namespace tolvane::ir
