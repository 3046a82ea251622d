// The members of a raw schema that the walks over schemas read, gathered in one pass.
#pragma once

#include <string_view>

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
  const json::Value* discriminator = nullptr;
  const json::Value* example = nullptr;

  explicit SchemaMembers(const json::Object& schema) {
    using namespace std::string_view_literals;
    for (const auto& [key, value] : schema) {
      // A view compares lengths before bytes: most keys differ from each keyword in length, and none of these
      // compares costs a call.
      const std::string_view name = key;
      if (name.empty()) continue;
      switch (name.front()) {
        case 'p':
          if (name == "properties"sv) properties = &value;
          break;
        case 'i':
          if (name == "items"sv) items = &value;
          break;
        case 'a':
          if (name == "additionalProperties"sv) {
            additional_properties = &value;
          } else if (name == "allOf"sv) {
            all_of = &value;
          } else if (name == "anyOf"sv) {
            any_of = &value;
          }
          break;
        case 'o':
          if (name == "oneOf"sv) one_of = &value;
          break;
        case '$':
          if (name == "$ref"sv) reference = &value;
          break;
        case 'd':
          if (name == "default"sv) {
            default_value = &value;
          } else if (name == "discriminator"sv) {
            discriminator = &value;
          }
          break;
        case 'e':
          if (name == "enum"sv) {
            enum_values = &value;
          } else if (name == "example"sv) {
            example = &value;
          }
          break;
        case 't':
          if (name == "type"sv) type = &value;
          break;
        case 'r':
          if (name == "required"sv) required = &value;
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
