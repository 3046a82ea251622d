// Empty compositions are removed; scalar-typed schemas lose their compositions.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void drop_scalar_compositions(OpenApi& document);

}  // namespace tolvane::openapi
