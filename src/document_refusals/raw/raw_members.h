// Readers of a raw document value's members for the walks over the raw document: a member of the wrong kind
// reads as absent.
#pragma once

#include <string>
#include <string_view>

#include "document_refusals/raw/http_methods.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The member of an object, or null when the value is no object or has no such member. These are inline: the
// walks over the raw document ask them for nearly every schema they visit.
inline const json::Value* raw_member(const json::Value& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  return value.as_object().get(key);
}

// The member when it is an object, an array or a text; null otherwise.
inline const json::Object* object_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_object() ? &found->as_object() : nullptr;
}
inline const json::Array* array_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_array() ? &found->as_array() : nullptr;
}
inline const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_text() ? &found->as_text() : nullptr;
}

}  // namespace tolvane::document_refusals
