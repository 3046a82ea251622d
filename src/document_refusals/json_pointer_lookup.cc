// The JSON pointer lookup of the raw-document checks.
#include "document_refusals/json_pointer_lookup.h"

#include <string>

#include "json/json_pointer.h"

namespace tolvane::document_refusals {

namespace {

const json::Value* step(const json::Value& current, std::string_view segment) {
  const std::string token = json::decode_pointer_token(segment);
  if (current.is_object()) {
    const json::Object& object = current.as_object();
    auto it = object.find(token);
    return it == object.end() ? nullptr : &it->second;
  }
  if (current.is_array()) {
    const std::optional<std::size_t> index = json::pointer_array_index(token);
    const json::Array& items = current.as_array();
    return index && *index < items.size() ? &items[*index] : nullptr;
  }
  return nullptr;
}

}  // namespace

const json::Value* lookup_json_pointer(const json::Value& document, std::string_view pointer) {
  if (pointer.empty()) return &document;
  if (pointer.front() != '/') return nullptr;
  const json::Value* current = &document;
  std::string_view rest = pointer.substr(1);
  while (current != nullptr) {
    const std::size_t slash = rest.find('/');
    current = step(*current, rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return current;
}

const json::Value* lookup_local_reference(const json::Value& document, std::string_view reference) {
  if (reference.empty() || reference.front() != '#') return nullptr;
  return lookup_json_pointer(document, reference.substr(1));
}

}  // namespace tolvane::document_refusals
