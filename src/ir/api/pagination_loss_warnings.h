// Operations whose pagination the flat layout drops: their methods return each page, without a pager.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per written operation that asks for pagination which its method does not give.
base::Warnings pagination_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
