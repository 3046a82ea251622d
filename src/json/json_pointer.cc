// JSON pointers: the escaping of one token, and walking a pointer (the text after a `$ref`'s "#") into a value.
#include "json/json_pointer.h"

#include <charconv>

namespace tolvane::json {

namespace {

// Every occurrence of `from` replaced by `to`, left to right, in one pass.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, at)) {
    out.append(text.substr(at, found - at)).append(to);
    at = found + from.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string decode_pointer_token(std::string_view token) {
  return replace_all(replace_all(token, "~1", "/"), "~0", "~");
}

std::string pointer_token(std::string_view name) { return replace_all(replace_all(name, "~", "~0"), "/", "~1"); }

std::optional<std::size_t> pointer_array_index(std::string_view token) {
  if (token.starts_with('+')) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  std::size_t index = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return index;
}

const Value* follow_json_pointer(const Value& value, std::string_view pointer) {
  const Value* node = &value;
  bool started = false;
  while (true) {
    const std::size_t slash = pointer.find('/');
    const std::string_view segment = pointer.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (!segment.empty()) started = true;
    if (started) {
      const std::string token = decode_pointer_token(segment);
      if (node->is_object()) {
        node = node->as_object().get(token);
        if (node == nullptr) return nullptr;
      } else if (node->is_array()) {
        const std::optional<std::size_t> index = pointer_array_index(token);
        if (!index || *index >= node->as_array().size()) return nullptr;
        node = &node->as_array()[*index];
      } else {
        return nullptr;
      }
    }
    if (last) return node;
    pointer.remove_prefix(slash + 1);
  }
}

}  // namespace tolvane::json
