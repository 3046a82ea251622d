// Response schemas that refer to an alias of a schema taken from another document, pointed at that schema.
#pragma once

#include <set>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// When `inlined_schema_names` is not empty: each component schema whose chain of bare component
// references ends at another name that is one of them is recorded with that end; the schema of each
// response media type of `paths` whose reference names a recorded component (by its first segment) then
// refers to the end directly ("#/components/schemas/{end}", anything after the first segment dropped).
void rewrite_inlined_schema_refs(OpenApi& document, const std::set<std::string>& inlined_schema_names);

}  // namespace tolvane::openapi
