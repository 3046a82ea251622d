// JSON body properties that are required and admit null, taken as arguments that default to None.
#pragma once

#include "ir/api/endpoint.h"

namespace tolvane::ir {

// Marks the inline JSON body properties of the endpoint that the schema requires and that admit null: left out by
// default, a call that does not give one would send a body the document forbids, so each defaults to None and is
// sent as the JSON null unless the call gives a value.
void mark_required_nullable_arguments(Endpoint& endpoint);

}  // namespace tolvane::ir
