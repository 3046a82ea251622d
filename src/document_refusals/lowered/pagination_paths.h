// Pagination contracts whose paths name nothing: the pager would be left out without a word, or every call of
// the paginated method would fail looking up a cursor that the response does not have.
#pragma once

#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// The first written operation, in document order, whose pagination contract has a `results`, `cursor`, `offset`
// or `next_cursor` path that is empty or names no property of the schema it is looked up in (the success
// response's, or the operation's query parameters), or lacks one of them. The flat layout, which writes no
// pagers, is not checked.
Refused check_pagination_paths(const openapi::OpenApi& document, const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
