// JSON pointer lookup in the raw document.
#include "document_refusals/json_pointer_lookup.h"

#include <string>

#include "json/json_pointer.h"

namespace tolvane::document_refusals {

// The segment is cut off before it is decoded, so an encoded slash stays inside its key:
// "/paths/~1pets/get" steps through "paths", "/pets" and "get".
const json::Value* lookup_json_pointer(const json::Value& tree, std::string_view pointer) {
  if (pointer.empty()) return &tree;
  if (!pointer.starts_with('/')) return nullptr;
  const json::Value* current = &tree;
  std::string_view rest = pointer.substr(1);
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string token = json::decode_pointer_token(rest.substr(0, slash));
    if (current->is_object()) {
      current = current->as_object().get(token);
    } else if (current->is_array()) {
      const std::optional<std::size_t> index = json::pointer_array_index(token);
      const json::Array& items = current->as_array();
      current = index && *index < items.size() ? &items[*index] : nullptr;
    } else {
      current = nullptr;
    }
    // A failed step ends the walk even when segments are left. A trailing slash leaves one more,
    // empty segment: "/a/" looks up the key "" inside a.
    if (current == nullptr || slash == std::string_view::npos) return current;
    rest = rest.substr(slash + 1);
  }
}

}  // namespace tolvane::document_refusals
