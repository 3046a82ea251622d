// Event schemas that describe whole server-sent events rather than their data.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// The `data` property of an event schema (a component reference resolved by its last segment) that lists an
// event's own fields: `data` with a `contentMediaType`, beside at most `event`, `id` and `retry` (the `itemSchema`
// FastAPI writes); null for any other schema.
const Schema* described_event_data(const OpenApi& document, const Schema& events);

}  // namespace tolvane::openapi
