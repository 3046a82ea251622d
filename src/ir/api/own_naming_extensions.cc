// The operations that carry their own naming extensions.
#include "ir/api/own_naming_extensions.h"

#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

// Walks the operations of the document's paths and collects those with a group or method name of
// their own; the yes-or-no query builds that same set and tests it for emptiness, so both answers
// rest on one predicate.
bool carries_own_naming_extension(const openapi::Operation& operation, const openapi::OwnNamingExtensions& own) {
  return operation.sdk_group_name.tolvane || operation.sdk_method_name.tolvane ||
         own.given_method_name(operation) != nullptr;
}

}  // namespace

std::unordered_set<const openapi::Operation*> operations_with_own_naming_extensions(
    const openapi::OpenApi& document, const openapi::OwnNamingExtensions& own) {
  // The set holds pointers into `document`, so it is usable only while that document lives
  // unchanged.
  std::unordered_set<const openapi::Operation*> operations;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (carries_own_naming_extension(*operation, own)) operations.insert(operation);
    }
  }
  return operations;
}

bool has_own_naming_extensions(const openapi::OpenApi& document, const openapi::OwnNamingExtensions& own) {
  return !operations_with_own_naming_extensions(document, own).empty();
}

}  // namespace tolvane::ir
