// Small readers of raw document values for the checks that walk the value tree: a member of the wrong kind
// reads as absent.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// The member with exactly that key; null when the value is no object or has no such member.
inline const json::Value* member(const json::Value& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  const json::Object& object = value.as_object();
  auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

inline const json::Value* member(const json::Value* value, std::string_view key) {
  return value == nullptr ? nullptr : member(*value, key);
}

inline bool has_member(const json::Value& value, std::string_view key) { return member(value, key) != nullptr; }

inline const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* found = member(value, key);
  return found != nullptr && found->is_text() ? &found->as_text() : nullptr;
}

inline const json::Object* object_member(const json::Value& value, std::string_view key) {
  const json::Value* found = member(value, key);
  return found != nullptr && found->is_object() ? &found->as_object() : nullptr;
}

inline const json::Array* array_member(const json::Value& value, std::string_view key) {
  const json::Value* found = member(value, key);
  return found != nullptr && found->is_array() ? &found->as_array() : nullptr;
}

inline bool is_true_value(const json::Value* value) { return value != nullptr && value->is_bool() && value->as_bool(); }

inline bool text_member_is(const json::Value& value, std::string_view key, std::string_view text) {
  const std::string* found = text_member(value, key);
  return found != nullptr && *found == text;
}

// The document's components/schemas object, when both are objects.
inline const json::Object* component_schemas(const json::Value& document) {
  const json::Value* components = member(document, "components");
  return components == nullptr ? nullptr : object_member(*components, "schemas");
}

// A key of at least two characters that begins with "x-".
inline bool is_extension_key(std::string_view key) { return key.size() >= 2 && key.starts_with("x-"); }

// The operation keys of a path item in the checks' fixed order.
inline constexpr std::string_view kOperationKeys[] = {"get", "put", "post", "delete", "options", "head", "patch",
                                                      "trace"};

// "GET /pets": the method key upper-cased, a blank, the path key.
inline std::string operation_label(std::string_view method, std::string_view path) {
  std::string label;
  for (char c : method) label.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  label.push_back(' ');
  label.append(path);
  return label;
}

}  // namespace tolvane::document_refusals
