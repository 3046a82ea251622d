// Pass 15: references into an existing component schema whose path leads nowhere are removed and the schema
// is marked.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void drop_dangling_subschema_refs(OpenApi& document);

}  // namespace tolvane::openapi
