// Event schemas that describe whole server-sent events rather than their data.
#include "openapi/query/event_item_schemas.h"

#include "openapi/query/component_pointer.h"

namespace tolvane::openapi {

const Schema* described_event_data(const OpenApi& document, const Schema& events) {
  const Schema* resolved = &events;
  if (events.reference) {
    // When no component is found, the schema that carries the reference is examined itself, with
    // the properties written beside it.
    if (const Schema* component = component_by_last_segment(&document.components.schemas, *events.reference)) {
      resolved = component;
    }
  }
  const Schema* data = resolved->properties.values.get("data");
  if (data == nullptr || !data->content_media_type) return nullptr;
  // A single other property rules the schema out: {data, event, id} gives `data`, while {data,
  // user} gives null.
  for (const auto& [name, property] : resolved->properties.values) {
    if (name != "data" && name != "event" && name != "id" && name != "retry") return nullptr;
  }
  return data;
}

}  // namespace tolvane::openapi
