// Event-stream responses that give their event schema as `itemSchema` only.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// In the "text/event-stream" media type (exact key) of every response of the operations of `paths` and of
// every component response: when it has no `schema`, its `itemSchema` moves into `schema`.
void promote_event_stream_item_schemas(OpenApi& document);

}  // namespace tolvane::openapi
