// Member access on the raw document tree: a member of the wrong kind reads as absent.
#include "document_refusals/raw_operations.h"

#include <string>

#include "naming/ascii.h"

namespace tolvane::document_refusals {

// Looks up members of raw values and narrows them to the wanted kind, with null standing for a
// missing member, a wrong kind and a parent that is no object alike. The typed lookups all go
// through raw_member and return pointers into the tree, not copies.
const json::Value* raw_member(const json::Value& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  return value.as_object().get(key);
}

const json::Object* object_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_object() ? &found->as_object() : nullptr;
}

const json::Array* array_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_array() ? &found->as_array() : nullptr;
}

const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* found = raw_member(value, key);
  return found != nullptr && found->is_text() ? &found->as_text() : nullptr;
}

// Works on a copy, so the document's own key keeps its case: "get" gives "GET".
std::string method_word(std::string_view key) {
  std::string word(key);
  for (char& c : word) c = naming::to_upper(c);
  return word;
}

}  // namespace tolvane::document_refusals
