// Pass 14: references to component schemas that do not exist are removed and the schema is marked.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void drop_dangling_schema_refs(OpenApi& document);

}  // namespace tolvane::openapi
