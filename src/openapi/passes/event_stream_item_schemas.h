// Event-stream responses that give their event schema as `itemSchema` only.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// In the "text/event-stream" media type (exact key) of every response of the operations of `paths` and of
// every component response: when it has no `schema`, its `itemSchema` moves into `schema`. With
// `read_event_data`, an `itemSchema` that describes whole events (a `data` with a `contentMediaType`, beside at most
// `event`, `id` and `retry`: the form FastAPI writes) gives the schema of its data instead: the `contentSchema` of
// JSON data (any value without one), or the data's own schema, its text, for another media type.
void promote_event_stream_item_schemas(OpenApi& document, bool read_event_data);

}  // namespace tolvane::openapi
