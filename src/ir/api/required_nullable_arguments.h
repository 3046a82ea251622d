// JSON body properties that are required and admit null, taken as arguments without a default.
#pragma once

#include "ir/api/endpoint.h"

namespace tolvane::ir {

// Marks the inline JSON body properties of the endpoint that the schema requires and that admit null: left out by
// default, a call that forgets one sends a body the document forbids, so the caller gives each (None is sent as
// the JSON null).
void mark_required_nullable_arguments(Endpoint& endpoint);

}  // namespace tolvane::ir
