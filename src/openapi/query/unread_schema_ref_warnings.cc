// Schema `$ref`s that name no component schema once the document is normalised.
#include "openapi/query/unread_schema_ref_warnings.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

namespace {

// Lower-case http(s) URLs and relative paths were followed and the component schemas are read by name; a
// pointer without the `/` after `#` has a warning of its own.
bool names_no_component_schema(const Schema& schema) {
  if (!schema.reference) return false;
  const std::string& reference = *schema.reference;
  if (reference.starts_with(kComponentSchemasPrefix)) return false;
  return !(reference.size() > 1 && reference.front() == '#' && reference[1] != '/');
}

// The part of `text` before its first ':' when that is a URI scheme (letters, digits, '+', '-', '.', starting
// with a letter); empty otherwise.
std::string_view unread_ref_uri_scheme(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = text.substr(0, colon);
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!is_letter(scheme.front())) return {};
  for (const char c : scheme) {
    if (!is_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
  }
  return scheme;
}

std::string unread_ref_lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The name a component schema would take: the pointer's last segment, or a placeholder.
std::string unread_ref_component_name(std::string_view reference) {
  const std::size_t hash = reference.find('#');
  std::string_view pointer = hash == std::string_view::npos ? std::string_view() : reference.substr(hash + 1);
  const std::size_t slash = pointer.rfind('/');
  if (slash != std::string_view::npos) pointer.remove_prefix(slash + 1);
  // A step of the document's structure names no schema.
  constexpr std::string_view kSteps[] = {"schema", "items", "properties", "additionalProperties", "content", "not"};
  const bool is_step = std::find(std::begin(kSteps), std::end(kSteps), pointer) != std::end(kSteps);
  const bool is_word = !pointer.empty() && std::all_of(pointer.begin(), pointer.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  if (is_step || !is_word || (pointer.front() >= '0' && pointer.front() <= '9')) return "Name";
  return std::string(pointer);
}

std::string unread_ref_advice(const std::string& reference) {
  const std::string lost = "so where it is read as a type the schema is read without one (typing.Any); ";
  if (reference.starts_with('#')) {
    return "its $ref `" + reference + "` points into this document outside components/schemas, where tolvane "
           "reads no schema, " + lost + "move the schema into components/schemas and write `" +
           std::string(kComponentSchemasPrefix) + unread_ref_component_name(reference) + "`";
  }
  const std::string_view scheme = unread_ref_uri_scheme(reference);
  const std::string lowered = unread_ref_lowered(scheme);
  if (lowered == "http" || lowered == "https") {
    return "its $ref `" + reference + "` has its URL scheme in capitals, which tolvane does not follow, " + lost +
           "write `" + lowered + reference.substr(scheme.size()) + "`";
  }
  if (scheme.size() == 1) {
    return "its $ref `" + reference + "` is an absolute Windows path, which tolvane does not follow, " + lost +
           "write the path relative to the document's own file";
  }
  if (lowered == "file") {
    return "its $ref `" + reference + "` is a file: URI, which tolvane does not follow, " + lost +
           "write the path relative to the document's own file";
  }
  return "its $ref `" + reference + "` has the URI scheme `" + std::string(scheme) +
         ":`, which tolvane does not follow (only relative paths and http(s) URLs are), " + lost +
         "put the schema in components/schemas or in a file beside the document and refer to it there";
}

// `place` names the schema; it is left as it was found.
void warn_about_unread_refs_below(const Schema& schema, std::string& place, base::Warnings& warnings) {
  if (names_no_component_schema(schema)) {
    warnings.push_back({place, unread_ref_advice(*schema.reference), base::WarningKind::SchemaWithoutType});
  }
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge& edge) {
    const std::size_t size = place.size();
    append_edge_name(place, edge);
    warn_about_unread_refs_below(child, place, warnings);
    place.resize(size);
  });
}

}  // namespace

base::Warnings unread_schema_ref_warnings(const OpenApi& document) {
  base::Warnings warnings;
  for_each_named_schema_place(document, [&](const Schema& schema, std::string& place) {
    // Most trees have no such reference, and naming the places of one costs many times this look.
    if (any_schema_in_tree(schema, names_no_component_schema)) warn_about_unread_refs_below(schema, place, warnings);
  });
  return warnings;
}

}  // namespace tolvane::openapi
