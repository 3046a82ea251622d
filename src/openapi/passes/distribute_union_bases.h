// An allOf whose base is a union of objects (a oneOf or anyOf with no type or properties of its own), extended by
// more properties, becomes that union of its members each extended by the allOf's other parts, so that every
// member's properties are typed beside the added ones.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void distribute_union_bases(OpenApi& document);

}  // namespace tolvane::openapi
