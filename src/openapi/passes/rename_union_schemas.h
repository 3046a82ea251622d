// A component schema that is only a union of interchangeable scalar schemas collapses into its last
// member and takes a name with a number word.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void rename_union_schemas(OpenApi& document);

}  // namespace tolvane::openapi
