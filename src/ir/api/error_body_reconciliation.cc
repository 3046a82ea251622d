#include "ir/api/error_body_reconciliation.h"

namespace tolvane::ir {

void reconcile_error_bodies(const openapi::OpenApi&, std::vector<Endpoint>&) {}

}  // namespace tolvane::ir
