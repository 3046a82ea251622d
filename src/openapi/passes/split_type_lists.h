// A type list of two or more non-null types becomes a union.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void split_type_lists(OpenApi& document);

}  // namespace tolvane::openapi
