// References into a component's properties that come back to themselves: each place such a cycle passes
// through becomes a component schema of its own, so that the cycle closes on a named type.
#pragma once

#include <set>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// The places that references into component properties ("#/components/schemas/X/properties/...") reach again
// through properties, items and further such references are moved, deepest first, into new component schemas
// named as their inline types would be (the component's key and each step's name, followed by 2, 3 while the
// name is taken); each place keeps a reference to its new component, and every reference to a place, or into
// one, points to the new component instead. Nothing changes in a document without such a cycle.
void name_recursive_property_refs(OpenApi& document);

// The component keys that a place of another component refers to under the key formed for that place (a number
// after it allowed): the components the pass above made, as the loaded document shows them.
std::set<std::string> components_named_after_places(const OpenApi& document);

}  // namespace tolvane::openapi
