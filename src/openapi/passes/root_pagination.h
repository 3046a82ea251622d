// Operation pagination given as a boolean, settled against the document's root contract.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// For every operation of `paths` and then of `webhooks`: with x-tolvane-pagination present, x-vorn-pagination
// is dropped; a true flag becomes a copy of the root contract (absent without one), a false flag becomes
// absent, a contract stays. Afterwards no operation holds a boolean pagination or both keys.
void apply_root_pagination(OpenApi& document);

}  // namespace tolvane::openapi
