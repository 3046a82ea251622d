// Pointers into component schemas: "#/components/schemas/{name}/..." split into decoded segments and walked
// step by step through the schema they name.
#include "openapi/query/component_pointer.h"

#include "base/text_pieces.h"
#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "openapi/model/composition.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// Gives both walkers one way to reach the three member lists. Null means the word is no
// composition keyword; a non-null result may still point to an empty box, so callers test the box
// before they index into it.
const Box<std::vector<Schema>>* composition(const Schema& schema, std::string_view word) {
  if (word == "allOf") return &schema.all_of;
  if (word == "oneOf") return &schema.one_of;
  if (word == "anyOf") return &schema.any_of;
  return nullptr;
}

// An index of a pointer step: decimal digits with an optional leading "+".
std::optional<std::size_t> pointer_index(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // Tested after the sign is cut off, so a lone "+" is no index, and neither is "++1".
  if (text.empty() || !naming::all_digits(text)) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    // Checks before the multiplication whether value * 10 + digit would still fit, as unsigned
    // arithmetic would wrap silently. With a 64-bit size, 18446744073709551615 is read and
    // 18446744073709551616 is refused.
    if (value > (static_cast<std::size_t>(-1) - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<std::vector<std::string>> component_pointer_segments(std::string_view reference) {
  return decoded_segments_after_prefix(reference, kComponentSchemasPrefix);
}

// Moves one pointer down the schema, taking one or two segments per step. The segment after
// "properties" is consumed as a name, so ["properties", "items"] leads to a property called
// "items" and not to an array's items. With no segments left from `from` on, the schema itself is
// the answer. The result points into `schema` and is valid only as long as that is.
const Schema* walk_component_path(const Schema& schema, const std::vector<std::string>& segments, std::size_t from,
                                  bool allow_definitions) {
  const Schema* at = &schema;
  for (std::size_t i = from; i < segments.size();) {
    const std::string& word = segments[i];
    const bool has_next = i + 1 < segments.size();
    if (word == "items") {
      if (!at->items) return nullptr;
      at = at->items.get();
      i += 1;
    } else if (word == "properties") {
      if (!has_next) return nullptr;
      at = at->properties.values.get(segments[i + 1]);
      if (at == nullptr) return nullptr;
      i += 2;
    } else if (word == "additionalProperties") {
      // This field can hold something other than a schema, so the alternative is tested first;
      // std::get would throw on the wrong one.
      if (!at->additional_properties || at->additional_properties->index() != kAdditionalPropertiesSchema)
        return nullptr;
      at = std::get<kAdditionalPropertiesSchema>(*at->additional_properties).get();
      if (at == nullptr) return nullptr;
      i += 1;
    } else if (const Box<std::vector<Schema>>* members = composition(*at, word)) {
      if (!has_next || !*members) return nullptr;
      const std::optional<std::uint64_t> index = composition_key_number(segments[i + 1]);
      // Compared at full 64-bit width before the cast to size_t below, so a huge index cannot be
      // cut down to a valid one.
      if (!index || *index >= (*members)->size()) return nullptr;
      at = &(**members)[static_cast<std::size_t>(*index)];
      i += 2;
    } else if (allow_definitions && (word == "$defs" || word == "definitions")) {
      if (!has_next) return nullptr;
      const Box<SchemaMap>& section = word == "$defs" ? at->defs : at->definitions;
      at = section ? section->get(segments[i + 1]) : nullptr;
      if (at == nullptr) return nullptr;
      i += 2;
    } else {
      return nullptr;
    }
  }
  return at;
}

bool takes_definitions_step(const std::vector<std::string>& segments) {
  // Segment 0 is the component's name, so a component called "definitions" does not count.
  for (std::size_t i = 1; i < segments.size();) {
    const std::string& word = segments[i];
    if (word == "definitions") return true;
    // The stride has to match the steps of walk_component_path. ["Pet", "properties",
    // "definitions"] jumps over the property name and gives false, while ["Pet", "items",
    // "definitions"] moves on by one and gives true.
    i += word == "items" || word == "additionalProperties" ? 1 : 2;
  }
  return false;
}

const Schema* resolve_component_subschema(const SchemaEntries& schemas, std::string_view reference) {
  const std::optional<std::vector<std::string>> segments = component_pointer_segments(reference);
  if (!segments || segments->size() < 2) return nullptr;
  const Schema* component = schemas.get((*segments)[0]);
  if (component == nullptr) return nullptr;
  return walk_component_path(*component, *segments, 1, false);
}

const Schema* resolve_undecoded_component_pointer(const SchemaEntries& schemas, std::string_view reference) {
  const std::optional<std::string_view> rest = rest_after_prefix(reference, kComponentSchemasPrefix);
  if (!rest) return nullptr;
  const std::vector<std::string_view> segments = base::split_slashes(*rest);
  const Schema* current = find_component_schema(schemas, segments.front());
  // A failed lookup leaves `current` null, which ends the loop and is returned as the answer.
  for (std::size_t i = 1; current != nullptr && i < segments.size(); ++i) {
    const std::string_view segment = segments[i];
    if (segment == "items") {
      current = current->items ? current->items.get() : nullptr;
    } else if (i + 1 >= segments.size()) {
      // The steps below read a second segment through ++i, so a keyword standing last has to be
      // turned away before that.
      return nullptr;
    } else if (segment == "properties") {
      current = current->properties.values.get(segments[++i]);
    } else if (const Box<std::vector<Schema>>* members = composition(*current, segment)) {
      const std::optional<std::size_t> index = pointer_index(segments[++i]);
      current = *members && index && *index < (*members)->size() ? &(**members)[*index] : nullptr;
    } else {
      return nullptr;
    }
  }
  return current;
}

const Schema* find_component_schema(const SchemaEntries& schemas, std::string_view name) {
  if (const Schema* found = schemas.get(name)) return found;
  // The key as written has been tried first, so with both "a~1b" and "a/b" present, "a~1b" gives
  // the former. Without a "~" decoding would change nothing, and the second lookup is skipped.
  if (name.find('~') == std::string_view::npos) return nullptr;
  return schemas.get(json::decode_pointer_token(name));
}

// The prefix is not checked and the steps are not walked:
// "#/components/schemas/Pet/properties/Tag" gives the component "Tag", not the property of Pet.
const Schema* component_by_last_segment(const SchemaEntries* schemas, std::string_view reference) {
  return schemas == nullptr ? nullptr : find_component_schema(*schemas, last_segment(reference));
}

// The rest of the reference is taken as a single name, so "#/components/schemas/Box/items" looks
// for a key "Box/items" and does not step into Box.
const Schema* referenced_component(const Schema& schema, const SchemaEntries& schemas) {
  if (!schema.reference) return nullptr;
  const std::optional<std::string_view> name = rest_after_prefix(*schema.reference, kComponentSchemasPrefix);
  return name ? find_component_schema(schemas, *name) : nullptr;
}

std::vector<std::string> component_schema_names(const SchemaEntries& schemas) {
  std::vector<std::string> names;
  names.reserve(schemas.size());
  for (const auto& [name, schema] : schemas) names.push_back(name);
  return names;
}

}  // namespace tolvane::openapi
