// Operations of a raw path item that the reader does not read as written.
#include "openapi/query/unread_operation_warnings.h"

#include <string>
#include <string_view>

#include "openapi/model/operation.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/read/operation_value_readers.h"

namespace tolvane::openapi {

namespace {

// The key of a method the reader reads: the method in lower case.
bool is_read_method(const std::string& key) {
  for (const OperationSlot& slot : kOperationSlots) {
    if (operation_place("", slot.method) == "paths//" + key) return true;
  }
  return false;
}

bool is_unread_method(const std::string& key) { return key == "options" || key == "trace"; }

// An operation that cannot be read is said to be lost all the same.
bool is_kept(const json::Value& operation, const AudienceSelection& selection) {
  Operation read;
  if (read_operation_from_value(operation, read).failed()) return true;
  return !read.ignore.flag() && keeps_operation(read, selection);
}

}  // namespace

void add_unread_operation_warnings(const std::string& path_key, const json::Value& item, base::Warnings& warnings,
                                   const AudienceSelection& selection) {
  if (!item.is_object()) return;
  for (const auto& [method, operation] : item.as_object()) {
    if (!operation.is_object()) continue;
    if (is_unread_method(method)) {
      if (!is_kept(operation, selection)) continue;
      const std::string upper = method == "options" ? "OPTIONS" : "TRACE";
      warnings.push_back({operation_place(path_key, method),
                          "endpoint left out: the SDK has no methods for " + upper + " operations",
                          base::WarningKind::OperationLeftOut});
      continue;
    }
    if (!is_read_method(method)) continue;
    const json::Value* reference = operation.as_object().get(std::string("$ref"));
    if (reference == nullptr) continue;
    const std::string shown = reference->is_text() ? " `" + reference->as_text() + "`" : "";
    warnings.push_back({operation_place(path_key, method),
                        "the operation is a $ref" + shown +
                            ", which OpenAPI allows on path items only, so it is read as an empty operation; "
                            "bundle the document first (inline the referenced operations)",
                        base::WarningKind::OperationReadEmpty});
  }
}

base::Warnings unread_operation_warnings(const json::Value& tree, const AudienceSelection& selection) {
  base::Warnings warnings;
  if (!tree.is_object()) return warnings;
  const json::Value* paths = tree.as_object().get(std::string("paths"));
  if (paths == nullptr || !paths->is_object()) return warnings;
  for (const auto& [path_key, item] : paths->as_object()) {
    add_unread_operation_warnings(path_key, item, warnings, selection);
  }
  return warnings;
}

}  // namespace tolvane::openapi
