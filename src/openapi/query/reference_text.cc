// The rules by which a `$ref` text is taken apart.
#include "openapi/query/reference_text.h"

#include "json/json_pointer.h"

namespace tolvane::openapi {

// Takes reference texts apart by prefix and "/". The prefix functions build on this one, so a text
// without the prefix gives none throughout, while a text equal to the prefix gives an empty rest.
// Functions that return views point into the caller's text, which must outlive them; only the
// decoded segments and the built reference own their text.
std::optional<std::string_view> rest_after_prefix(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

std::optional<PrefixedReference> split_after_prefix(std::string_view text, std::string_view prefix) {
  const std::optional<std::string_view> rest = rest_after_prefix(text, prefix);
  if (!rest) return std::nullopt;
  const std::size_t slash = rest->find('/');
  if (slash == std::string_view::npos) return PrefixedReference{*rest, {}};
  // The rest keeps its slash: after the schemas prefix, "Pet/properties/id" splits into "Pet" and
  // "/properties/id".
  return PrefixedReference{rest->substr(0, slash), rest->substr(slash)};
}

std::optional<std::string_view> first_segment_after_prefix(std::string_view text, std::string_view prefix) {
  const std::optional<PrefixedReference> split = split_after_prefix(text, prefix);
  if (!split) return std::nullopt;
  return split->name;
}

std::optional<std::vector<std::string_view>> segments_after_prefix(std::string_view text, std::string_view prefix) {
  std::optional<std::string_view> rest = rest_after_prefix(text, prefix);
  if (!rest) return std::nullopt;
  std::vector<std::string_view> segments;
  for (;;) {
    const std::size_t slash = rest->find('/');
    segments.push_back(rest->substr(0, slash));
    // The last segment ends the loop before the prefix is removed, since npos + 1 wraps to 0 and
    // the loop would never advance. "a//b" gives "a", "" and "b".
    if (slash == std::string_view::npos) break;
    rest->remove_prefix(slash + 1);
  }
  return segments;
}

std::optional<std::vector<std::string>> decoded_segments_after_prefix(std::string_view text,
                                                                      std::string_view prefix) {
  const std::optional<std::vector<std::string_view>> segments = segments_after_prefix(text, prefix);
  if (!segments) return std::nullopt;
  std::vector<std::string> decoded;
  decoded.reserve(segments->size());
  // Decoding comes after splitting because "~1" stands for "/" in a JSON pointer: "~1pets/get"
  // must give "/pets" and "get", not three segments.
  for (const std::string_view segment : *segments) decoded.push_back(json::decode_pointer_token(segment));
  return decoded;
}

bool ref_points_into_component(std::string_view reference) {
  const std::optional<std::string_view> rest = rest_after_prefix(reference, kComponentSchemasPrefix);
  return rest && rest->find('/') != std::string_view::npos;
}

std::string_view last_segment(std::string_view pointer) {
  const std::size_t slash = pointer.rfind('/');
  // A pointer that ends in "/" gives an empty segment.
  return slash == std::string_view::npos ? pointer : pointer.substr(slash + 1);
}

std::string component_schema_ref(std::string_view name) {
  std::string reference(kComponentSchemasPrefix);
  reference.append(name);
  return reference;
}

}  // namespace tolvane::openapi
