// The type name a schema reference stands for, and the places inside a component that have no name of their own.
#include "openapi/query/reference_type_names.h"

#include <optional>
#include <vector>

#include "json/json_pointer.h"
#include "naming/remembered.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

std::string convert_schema_ref_type_name(std::string_view reference) {
  // Decoded, so that `#/components/schemas/a~1b` names the type that the component `a/b` declares.
  const std::optional<std::vector<std::string>> segments =
      decoded_segments_after_prefix(reference, kComponentSchemasPrefix);
  if (!segments) return naming::pascal_case(last_segment(reference));
  std::string name = naming::pascal_case(segments->front());
  for (std::size_t i = 1; i < segments->size();) {
    const std::string_view segment = (*segments)[i];
    if (segment == "items") {
      name += "Item";
      i += 1;
    } else if (segment == "allOf" || segment == "oneOf" || segment == "anyOf") {
      i += 2;
    } else if (segment == "properties" && i + 1 < segments->size()) {
      name += naming::pascal_case((*segments)[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
  }
  return name;
}

}  // namespace

// Remembered: a large document refers to the same components from thousands of places, and each reference is
// decoded segment by segment.
std::string schema_ref_type_name(std::string_view reference) {
  return naming::remembered<convert_schema_ref_type_name>(reference);
}

std::string component_key_type_name(std::string_view key) {
  return schema_ref_type_name(std::string(kComponentSchemasPrefix) + json::pointer_token(key));
}

bool is_anonymous_component_path(std::string_view reference) {
  if (!reference.starts_with(kComponentSchemasPrefix)) return false;
  std::vector<std::string_view> segments;
  std::string_view rest = reference.substr(kComponentSchemasPrefix.size());
  while (true) {
    const std::size_t slash = rest.find('/');
    segments.push_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (segments.size() < 2) return false;
  for (std::size_t i = 1; i < segments.size();) {
    const std::string_view segment = segments[i];
    if (segment == "items") {
      i += 1;
    } else if (segment == "properties") {
      if (i + 1 >= segments.size()) return true;
      i += 2;
    } else if (segment == "allOf" || segment == "oneOf" || segment == "anyOf") {
      i += 2;
      if (i >= segments.size()) return true;
    } else {
      return true;
    }
  }
  return false;
}

bool ref_has_composition_step(std::string_view reference) {
  return reference.find("/oneOf/") != std::string_view::npos || reference.find("/anyOf/") != std::string_view::npos ||
         reference.find("/allOf/") != std::string_view::npos;
}

}  // namespace tolvane::openapi
