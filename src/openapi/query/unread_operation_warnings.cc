// Operations written as a `$ref`, which OpenAPI allows on path items but not on operations: the reader
// reads such an operation as an empty one.
#include "openapi/query/operation_ref_warnings.h"

#include <string>

#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

namespace {

// The key of a method the reader reads: the method in lower case.
bool is_read_method(const std::string& key) {
  for (const OperationSlot& slot : kOperationSlots) {
    if (operation_place("", slot.method) == "paths//" + key) return true;
  }
  return false;
}

}  // namespace

void add_operation_ref_warnings(const std::string& path_key, const json::Value& item, base::Warnings& warnings) {
  if (!item.is_object()) return;
  for (const auto& [method, operation] : item.as_object()) {
    if (!is_read_method(method) || !operation.is_object()) continue;
    const json::Value* reference = operation.as_object().get(std::string("$ref"));
    if (reference == nullptr) continue;
    const std::string shown = reference->is_text() ? " `" + reference->as_text() + "`" : "";
    warnings.push_back({operation_place(path_key, method),
                        "the operation is a $ref" + shown +
                            ", which OpenAPI allows on path items only, so it is read as an empty operation; "
                            "bundle the document first (inline the referenced operations)"});
  }
}

base::Warnings operation_ref_warnings(const json::Value& tree) {
  base::Warnings warnings;
  if (!tree.is_object()) return warnings;
  const json::Value* paths = tree.as_object().get(std::string("paths"));
  if (paths == nullptr || !paths->is_object()) return warnings;
  for (const auto& [path_key, item] : paths->as_object()) add_operation_ref_warnings(path_key, item, warnings);
  return warnings;
}

}  // namespace tolvane::openapi
