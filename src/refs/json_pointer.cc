// Walking a JSON pointer (the text after a `$ref`'s "#") into a referenced document.
#include "refs/json_pointer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane::refs {

namespace {

// Decodes in two passes, "~1" before "~0". "~01" passes through the first unchanged and becomes
// "~1" in the second; in the other order it would end as "/". A tilde before any other character,
// or at the end, is kept.
std::string decode_token(std::string_view segment) {
  std::string slashes;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '~' && i + 1 < segment.size() && segment[i + 1] == '1') {
      slashes += '/';
      ++i;
    } else {
      slashes += segment[i];
    }
  }
  std::string decoded;
  for (std::size_t i = 0; i < slashes.size(); ++i) {
    if (slashes[i] == '~' && i + 1 < slashes.size() && slashes[i + 1] == '0') {
      decoded += '~';
      ++i;
    } else {
      decoded += slashes[i];
    }
  }
  return decoded;
}

// Leading zeros are accepted, so "007" is 7; a lone "+" gives none.
std::optional<std::uint64_t> array_index(std::string_view token) {
  if (token.starts_with('+')) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap round to a small, valid index. After
    // 1844674407370955161 a digit 5 still fits, and a 6 gives none.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

const json::Value* follow_json_pointer(const json::Value& value, std::string_view pointer) {
  const json::Value* node = &value;
  bool started = false;
  while (true) {
    const std::size_t slash = pointer.find('/');
    const std::string_view segment = pointer.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    // Once set, `started` stays set, so later empty segments count: "/a//b" looks up "a", then the
    // empty key, then "b".
    if (!segment.empty()) started = true;
    if (started) {
      const std::string token = decode_token(segment);
      if (node->is_object()) {
        node = node->as_object().get(token);
        if (node == nullptr) return nullptr;
      } else if (node->is_array()) {
        const std::optional<std::uint64_t> index = array_index(token);
        if (!index || *index >= node->as_array().size()) return nullptr;
        node = &node->as_array()[static_cast<std::size_t>(*index)];
      } else {
        return nullptr;
      }
    }
    // Must return before the prefix is removed: without a slash, slash + 1 wraps to 0 and the loop
    // would never advance.
    if (last) return node;
    pointer.remove_prefix(slash + 1);
  }
}

}  // namespace tolvane::refs
