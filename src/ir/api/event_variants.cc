// The table of event names and payload types of a server-sent-events endpoint.
#include "ir/api/event_variants.h"

#include <optional>

#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::ir {

namespace {

// Looks the component up by the last segment of the reference: "#/components/schemas/PingEvent"
// gives "PingEvent", and a reference without a slash is used whole. Inline members give null.
const openapi::Schema* member_component(const openapi::Schema& member, const openapi::OpenApi& document) {
  if (!member.reference) return nullptr;
  const std::string& reference = *member.reference;
  const std::size_t slash = reference.rfind('/');
  const std::string_view name = slash == std::string::npos ? std::string_view(reference)
                                                           : std::string_view(reference).substr(slash + 1);
  return openapi::find_component_schema(document.components.schemas, name);
}

// The row of one member, when it yields one.
std::optional<EventVariant> event_variant_of(const openapi::Schema& member, const openapi::OpenApi& document) {
  const openapi::Schema* component = member_component(member, document);
  if (component == nullptr) return std::nullopt;
  const openapi::Schema* event = component->properties.values.get("event");
  if (event == nullptr) return std::nullopt;
  const json::Value* value = nullptr;
  // A const takes precedence, even one that is not text: it then yields no row, and the enum
  // values are not tried.
  if (event->const_value) {
    value = event->const_value.get();
  } else if (event->enum_values && !event->enum_values->empty()) {
    value = &event->enum_values->front();
  }
  if (value == nullptr || !value->is_text()) return std::nullopt;
  // The reference is set here, since a member without one has no component. A const "ping" in
  // PingEvent gives the row "ping" with the type name of the envelope, not of its "data" property.
  return EventVariant{value->as_text(), openapi::schema_ref_type_name(*member.reference)};
}

}  // namespace

// True for an empty list, so a caller that needs at least one envelope must check that itself.
bool all_event_envelopes(std::span<const openapi::Schema> members, const openapi::OpenApi& document) {
  for (const openapi::Schema& member : members) {
    const openapi::Schema* component = member_component(member, document);
    if (component == nullptr) return false;
    const auto& properties = component->properties.values;
    // Size two together with both names present rules out any further property.
    if (properties.size() != 2 || !properties.contains("event") || !properties.contains("data")) return false;
  }
  return true;
}

std::vector<EventVariant> event_variants_from_mapping(const json::OrderedMap<std::string, std::string>& mapping) {
  std::vector<EventVariant> rows;
  for (const auto& [key, reference] : mapping) rows.push_back(EventVariant{key, openapi::schema_ref_type_name(reference)});
  return rows;
}

// Members without a row are skipped, so there can be fewer rows than members and positions need
// not match; repeated event names are kept.
std::vector<EventVariant> event_variants_from_members(std::span<const openapi::Schema> members,
                                                      const openapi::OpenApi& document) {
  std::vector<EventVariant> rows;
  for (const openapi::Schema& member : members) {
    if (std::optional<EventVariant> row = event_variant_of(member, document)) rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace tolvane::ir
