// An allOf that only annotates one inline oneOf or anyOf: `allOf: [{description: ...}, {anyOf: [...]}]`. It
// admits exactly the composition's payloads, so it is read as the composition and not as an object.
#pragma once

#include <optional>

#include "openapi/model/schema.h"

namespace tolvane::ir {

// The composition member with the annotations of the allOf kept on it: the allOf's description, else the first
// annotating member's, else its own, and a null mark from the allOf or any member. None for any other shape:
// properties, a type, items, a map, a composition of the allOf's own, a reference, or a second member that
// constrains anything.
std::optional<openapi::Schema> annotated_composition(const openapi::Schema& schema);

}  // namespace tolvane::ir
