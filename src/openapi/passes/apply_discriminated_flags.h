// A discriminator is dropped where the discriminated extension is false.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void apply_discriminated_flags(OpenApi& document);

}  // namespace tolvane::openapi
