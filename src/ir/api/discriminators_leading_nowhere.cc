#include "ir/api/discriminators_leading_nowhere.h"

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/text_display.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {

namespace {

constexpr std::string_view kComponentPlace = "components/schemas/";

// Whether a mapping value stands for the schema itself, which the union then wraps as a value: by the component's
// type name for a component schema (`own_component`), by a pointer to the very schema for one written inline.
bool names_itself(const std::string& reference, const openapi::Schema& schema, const std::string* own_component,
                  const openapi::SchemaEntries& components) {
  if (own_component != nullptr) return openapi::schema_ref_type_name(reference) == naming::pascal_case(*own_component);
  return openapi::resolve_undecoded_component_pointer(components, reference) == &schema;
}

// A discriminator with a property and a mapping but neither oneOf nor anyOf: what may lead nowhere.
bool is_mapping_only(const openapi::Schema& schema) {
  const auto& discriminator = schema.discriminator;
  return discriminator && !discriminator->property_name.empty() && !discriminator->mapping.empty() &&
         !schema.one_of && !schema.any_of;
}

// Few documents have one anywhere: a plain walk tells, before the walk that names the places of schemas.
bool has_mapping_only_discriminator(const openapi::OpenApi& document) {
  bool found = false;
  openapi::walk_every_schema(document, [&](const openapi::Schema& schema, const openapi::SchemaEdge&) {
    found = found || is_mapping_only(schema);
    return found ? openapi::Walk::Skip : openapi::Walk::Descend;
  });
  return found;
}

// The first mapping value that names neither the schema itself nor a component schema; none when the schema's
// discriminator makes a mapped union or is not one.
std::optional<std::string> reference_leading_nowhere(const openapi::Schema& schema, const std::string* own_component,
                                                     const openapi::SchemaEntries& components) {
  if (!is_mapping_only(schema)) return std::nullopt;
  for (const auto& [value, reference] : schema.discriminator->mapping) {
    if (names_itself(reference, schema, own_component, components)) continue;
    if (openapi::component_by_last_segment(&components, reference) == nullptr) return reference;
  }
  return std::nullopt;
}

// Calls f(schema, place, component key or empty, reference) for each schema at or below `schema` whose
// discriminator leads nowhere, a schema before the schemas below it. An inline allOf member (`merged`) is not
// reported: its properties are merged into the schema that lists it, and its own discriminator is never read.
template <class SchemaT, class F>
void visit_below(SchemaT& schema, std::string& place, const std::string* own_component, bool merged,
                 const openapi::SchemaEntries& components, F& f) {
  if (!merged) {
    if (std::optional<std::string> reference = reference_leading_nowhere(schema, own_component, components)) {
      f(schema, place, own_component, std::move(*reference));
    }
  }
  openapi::for_each_subschema(schema, [&](SchemaT& child, const openapi::SchemaEdge& edge) {
    const std::size_t size = place.size();
    openapi::append_edge_name(place, edge);
    visit_below(child, place, nullptr, edge.kind == openapi::SchemaEdgeKind::AllOf, components, f);
    place.resize(size);
  });
}

template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, openapi::OpenApi>
void for_each_leading_nowhere(Doc& document, F&& f) {
  if (!has_mapping_only_discriminator(document)) return;
  const openapi::SchemaEntries& components = document.components.schemas;
  openapi::for_each_named_schema_place(document, [&](auto& schema, std::string& place) {
    // Only a component schema's own place is "components/schemas/" and its key.
    std::optional<std::string> key;
    if (place.starts_with(kComponentPlace)) key = place.substr(kComponentPlace.size());
    visit_below(schema, place, key ? &*key : nullptr, false, components, f);
  });
}

}  // namespace

std::vector<DiscriminatorLeadingNowhere> discriminators_leading_nowhere(const openapi::OpenApi& document) {
  std::vector<DiscriminatorLeadingNowhere> found;
  for_each_leading_nowhere(document, [&](const openapi::Schema& schema, const std::string& place,
                                         const std::string* component, std::string reference) {
    found.push_back({place, component != nullptr ? *component : std::string(), schema.discriminator->property_name,
                     std::move(reference)});
  });
  return found;
}

base::Warnings discriminator_leading_nowhere_warnings(const openapi::OpenApi& document) {
  base::Warnings warnings;
  for (const DiscriminatorLeadingNowhere& entry : discriminators_leading_nowhere(document)) {
    warnings.push_back({entry.place,
                        "the discriminator " + base::quoted_form(entry.property) +
                            " has neither oneOf nor anyOf and maps a value to a schema that does not exist (" +
                            base::quoted_form(entry.reference) +
                            " names nothing), so it is not read: the schema is the object it declares, with " +
                            base::quoted_form(entry.property) +
                            " an ordinary property; map every value to a schema that exists",
                        base::WarningKind::DiscriminatorNotRead});
  }
  return warnings;
}

openapi::OpenApi without_discriminators_leading_nowhere(const openapi::OpenApi& document) {
  openapi::OpenApi copy = document;
  for_each_leading_nowhere(copy, [](openapi::Schema& schema, const std::string&, const std::string*, std::string) {
    schema.discriminator.reset();
  });
  return copy;
}

}  // namespace tolvane::ir
