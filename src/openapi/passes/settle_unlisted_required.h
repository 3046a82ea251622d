// A `required` that is not a list is settled.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void settle_unlisted_required(OpenApi& document);

}  // namespace tolvane::openapi
