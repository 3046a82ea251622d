// A schema's `type` read as words.
#include "openapi/query/schema_type_words.h"

#include <string>
#include <variant>

namespace tolvane::openapi {

std::optional<std::string_view> first_non_null_type(const Schema& schema) {
  if (!schema.ty) return std::nullopt;
  if (const std::string* single = std::get_if<kTypeFieldSingle>(&*schema.ty)) return *single;
  for (const std::string& entry : std::get<kTypeFieldMultiple>(*schema.ty)) {
    if (entry != "null") return entry;
  }
  return std::nullopt;
}

bool type_absent_or_only_null(const Schema& schema) {
  if (!schema.ty) return true;
  const auto* list = std::get_if<kTypeFieldMultiple>(&*schema.ty);
  if (list == nullptr) return false;
  for (const std::string& entry : *list) {
    if (entry != "null") return false;
  }
  return true;
}

bool is_null_typed(const Schema& schema) {
  if (!schema.ty) return false;
  const std::string* single = std::get_if<kTypeFieldSingle>(&*schema.ty);
  return single != nullptr && *single == "null";
}

bool is_primitive_type_word(std::string_view word) {
  return word == "string" || word == "number" || word == "integer" || word == "boolean";
}

bool first_type_is_primitive(const Schema& schema) {
  const std::optional<std::string_view> type = first_non_null_type(schema);
  return type && is_primitive_type_word(*type);
}

bool is_container_type_word(std::string_view word) { return word == "array" || word == "object"; }

}  // namespace tolvane::openapi
