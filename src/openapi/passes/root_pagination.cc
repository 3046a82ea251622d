// Operation pagination given as a boolean, settled against the document's root contract.
#include "openapi/passes/root_pagination.h"

#include "openapi/model/pagination_settling.h"

namespace tolvane::openapi {

// The settling rule lives with the pagination records; this pass applies it at its place in the sequence.
void apply_root_pagination(OpenApi& document) { settle_pagination(document); }

}  // namespace tolvane::openapi
