// References to component schemas that declare null make the referring schema nullable.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void mark_nullable_references(OpenApi& document);

}  // namespace tolvane::openapi
