// Operations whose pagination the flat layout drops: their methods return each page, without a pager.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per written operation that asks for pagination which its method does not give.
base::Warnings pagination_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api);

// Adds to each warning about a schema read without a type that an operation's success response reaches (at the
// operation's responses, or in the component schema its response refers to), when that operation asks for a pager
// and has none, that the pager is left out with it.
void note_pagers_lost_with_schemas(const openapi::OpenApi& document, const LoweredApi& api,
                                   base::Warnings& warnings);

}  // namespace tolvane::ir
