// The members of a raw schema that the walks over schemas read, gathered in one pass.
#pragma once

#include "json/value.h"

namespace tolvane::document_refusals {

// The members of a schema that the walks over schemas read most, found in one pass over its keys instead of a
// search for each; each is null when absent.
struct SchemaMembers {
  const json::Value* properties = nullptr;
  const json::Value* items = nullptr;
  const json::Value* additional_properties = nullptr;
  const json::Value* all_of = nullptr;
  const json::Value* one_of = nullptr;
  const json::Value* any_of = nullptr;
  const json::Value* reference = nullptr;
  const json::Value* default_value = nullptr;
  const json::Value* enum_values = nullptr;
  const json::Value* type = nullptr;
  const json::Value* required = nullptr;

  explicit SchemaMembers(const json::Object& schema) {
    for (const auto& [key, value] : schema) {
      if (key.empty()) continue;
      switch (key.front()) {
        case 'p':
          if (key == "properties") properties = &value;
          break;
        case 'i':
          if (key == "items") items = &value;
          break;
        case 'a':
          if (key == "additionalProperties") {
            additional_properties = &value;
          } else if (key == "allOf") {
            all_of = &value;
          } else if (key == "anyOf") {
            any_of = &value;
          }
          break;
        case 'o':
          if (key == "oneOf") one_of = &value;
          break;
        case '$':
          if (key == "$ref") reference = &value;
          break;
        case 'd':
          if (key == "default") default_value = &value;
          break;
        case 'e':
          if (key == "enum") enum_values = &value;
          break;
        case 't':
          if (key == "type") type = &value;
          break;
        case 'r':
          if (key == "required") required = &value;
          break;
        default:
          break;
      }
    }
  }
};

inline const json::Array* as_array(const json::Value* value) {
  return value != nullptr && value->is_array() ? &value->as_array() : nullptr;
}

inline const json::Object* as_object(const json::Value* value) {
  return value != nullptr && value->is_object() ? &value->as_object() : nullptr;
}

inline const std::string* as_text(const json::Value* value) {
  return value != nullptr && value->is_text() ? &value->as_text() : nullptr;
}

}  // namespace tolvane::document_refusals
