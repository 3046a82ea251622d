// A component schema whose type name equals the name of an error class of some operation gets the
// suffix "Body".
#pragma once

#include <string>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void rename_body_collisions(OpenApi& document);

// The error class names of the operations of `paths`, in path, method and response order (repeats kept):
// responses whose key begins with "2", or that give no status or a status without a class, add none.
std::vector<std::string> operation_type_names(const OpenApi& document);

}  // namespace tolvane::openapi
