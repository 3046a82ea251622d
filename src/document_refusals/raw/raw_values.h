// Small readers of raw document values for the checks that walk the value tree: a member of the wrong kind
// reads as absent.
#pragma once

#include <string>
#include <string_view>

#include "document_refusals/raw/raw_members.h"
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

// "GET /pets": the method key upper-cased, a blank, the path key.
inline std::string operation_label(std::string_view method, std::string_view path) {
  return method_word(method) + " " + std::string(path);
}

}  // namespace tolvane::document_refusals
