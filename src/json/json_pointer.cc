// JSON pointers: the escaping of one token, and walking a pointer (the text after a `$ref`'s "#") into a value.
#include "json/json_pointer.h"

#include <charconv>

#include "base/text_pieces.h"

namespace tolvane::json {

std::string decode_pointer_token(std::string_view token) {
  return base::replace_all(base::replace_all(token, "~1", "/"), "~0", "~");
}

std::string pointer_token(std::string_view name) {
  return base::replace_all(base::replace_all(name, "~", "~0"), "/", "~1");
}

std::optional<std::size_t> pointer_array_index(std::string_view token) {
  if (token.starts_with('+')) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  std::size_t index = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return index;
}

const Value* follow_json_pointer(const Value& value, std::string_view pointer, PointerForm form) {
  // `segments` is what follows the leading "/" (strict) or the leading run of "/" (lenient).
  std::string_view segments;
  if (form == PointerForm::Lenient) {
    const std::size_t first = pointer.find_first_not_of('/');
    if (first == std::string_view::npos) return &value;
    segments = pointer.substr(first);
  } else {
    if (pointer.empty()) return &value;
    if (!pointer.starts_with('/')) return nullptr;
    segments = pointer.substr(1);
  }
  const Value* node = &value;
  while (true) {
    const std::size_t slash = segments.find('/');
    // Most tokens have no escape: those are looked up as they stand, without a decoded copy.
    const std::string_view written = segments.substr(0, slash);
    std::string decoded;
    if (written.find('~') != std::string_view::npos) decoded = decode_pointer_token(written);
    const std::string_view token = decoded.empty() ? written : std::string_view(decoded);
    if (node->is_object()) {
      node = node->as_object().get(token);
    } else if (node->is_array()) {
      const std::optional<std::size_t> index = pointer_array_index(token);
      const Array& items = node->as_array();
      node = index && *index < items.size() ? &items[*index] : nullptr;
    } else {
      node = nullptr;
    }
    if (node == nullptr || slash == std::string_view::npos) return node;
    segments.remove_prefix(slash + 1);
  }
}

const Value* follow_local_reference(const Value& document, std::string_view reference) {
  if (!reference.starts_with('#')) return nullptr;
  return follow_json_pointer(document, reference.substr(1), PointerForm::Strict);
}

}  // namespace tolvane::json
