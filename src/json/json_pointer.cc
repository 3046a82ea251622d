// JSON pointers: the escaping of one token, and walking a pointer (the text after a `$ref`'s "#") into a value.
#include "json/json_pointer.h"

#include <charconv>

#include "base/text_pieces.h"

namespace tolvane::json {

// Most tokens and names hold nothing to escape: they are taken as they are, without a search for each escape.
std::string decode_pointer_token(std::string_view token) {
  if (token.find('~') == std::string_view::npos) return std::string(token);
  // The order matters: were "~0" replaced first, "~01" would become "~1" and then "/", instead of
  // "~1".
  return base::replace_all(base::replace_all(token, "~1", "/"), "~0", "~");
}

std::string pointer_token(std::string_view name) {
  if (name.find_first_of("~/") == std::string_view::npos) return std::string(name);
  // "~" has to go first: otherwise the "~" of a freshly written "~1" would be escaped again, and
  // "a/b" would end as "a~01b".
  return base::replace_all(base::replace_all(name, "~", "~0"), "/", "~1");
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percent_decoded_fragment(std::string_view fragment) {
  std::string out;
  out.reserve(fragment.size());
  for (std::size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] != '%') {
      out += fragment[i];
      continue;
    }
    // The "%" and its two digits need three characters from i on. The subtraction cannot wrap, as
    // i is below the size.
    if (fragment.size() - i < 3) return std::nullopt;
    const int high = hex_digit(fragment[i + 1]);
    const int low = hex_digit(fragment[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%7B" gives 7 * 16 + 11 = 123, which is "{". Each escape yields one byte, so "%C3%A9"
    // becomes the two UTF-8 bytes of "é".
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return out;
}

std::optional<std::vector<std::string>> local_reference_tokens(std::string_view reference) {
  if (!reference.starts_with("#/")) return std::nullopt;
  // Decoding comes before the split, so a "%2F" separates tokens just as "/" does; only "~1" puts
  // a slash inside one.
  const std::optional<std::string> pointer = percent_decoded_fragment(reference.substr(2));
  if (!pointer) return std::nullopt;
  std::vector<std::string> tokens;
  std::string_view rest = *pointer;
  while (true) {
    const std::size_t slash = rest.find('/');
    // Without a further slash this takes the whole rest. Empty tokens are kept: "#/" gives one
    // empty token and "#/a/" gives "a" and "".
    tokens.push_back(decode_pointer_token(rest.substr(0, slash)));
    if (slash == std::string_view::npos) return tokens;
    rest.remove_prefix(slash + 1);
  }
}

std::optional<std::size_t> pointer_array_index(std::string_view token) {
  // std::from_chars does not accept a leading "+", so one is taken off here; a second one, as in
  // "++1", is refused below.
  if (token.starts_with('+')) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  std::size_t index = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
  // The end check refuses trailing text such as "1x", the error check a number too large. Leading
  // zeros pass: "007" is 7.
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
    // Declared outside the condition because `token` may view it until the step is done.
    std::string decoded;
    if (written.find('~') != std::string_view::npos) decoded = decode_pointer_token(written);
    // An empty `decoded` means that there was no escape: a token holding a "~" never decodes to
    // empty text.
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
    // Tested at every step, so a missing node is never stepped into. A JSON null that exists is a
    // non-null pointer and is returned.
    if (node == nullptr || slash == std::string_view::npos) return node;
    segments.remove_prefix(slash + 1);
  }
}

const Value* follow_fragment_pointer(const Value& value, std::string_view pointer, PointerForm form) {
  // The written form goes first, so a key that itself contains "%7B" is found before its decoded
  // reading is tried.
  if (const Value* node = follow_json_pointer(value, pointer, form)) return node;
  if (pointer.find('%') == std::string_view::npos) return nullptr;
  const std::optional<std::string> decoded = percent_decoded_fragment(pointer);
  return decoded ? follow_json_pointer(value, *decoded, form) : nullptr;
}

const Value* follow_local_reference(const Value& document, std::string_view reference) {
  if (!reference.starts_with('#')) return nullptr;
  return follow_fragment_pointer(document, reference.substr(1), PointerForm::Strict);
}

}  // namespace tolvane::json
