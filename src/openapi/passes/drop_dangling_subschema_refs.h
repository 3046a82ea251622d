// References into an existing component schema whose path leads nowhere are removed and the schema
// is marked.
#pragma once

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Each reference removed is added to `warnings` when given, at the place of its schema.
void drop_dangling_subschema_refs(OpenApi& document, base::Warnings* warnings = nullptr);

}  // namespace tolvane::openapi
