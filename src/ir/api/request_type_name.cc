// The name of an operation's request type.
#include "ir/api/request_type_name.h"

#include <optional>

#include "ir/api/method_names.h"
#include "naming/words.h"
#include "openapi/passes/type_name_overrides.h"
#include "openapi/query/schema_keys.h"

namespace tolvane::ir {

std::string request_type_name(const openapi::OpenApi& document, const openapi::Operation& operation,
                              std::string_view http_method, std::string_view path, openapi::OwnNamingExtensions own) {
  std::string name = operation_name_stem(operation, http_method, path, own) + "Request";
  if (!operation.request_body) return name;
  for (const auto& [media_type, entry] : operation.request_body->content) {
    if (!entry.schema || entry.schema->reference || !has_properties(*entry.schema)) continue;
    const std::optional<std::string> declared = openapi::schema_type_name_override(*entry.schema);
    if (!declared) continue;
    // Most bodies declare no name: the components are searched only for one that does.
    for (const auto& [key, schema] : document.components.schemas) {
      if (naming::pascal_case(key) == name) return naming::pascal_case(*declared);
    }
    break;
  }
  return name;
}

}  // namespace tolvane::ir
