// The client variables of a document: base-path placeholders, then path parameters marked as SDK variables.
#pragma once

#include <vector>

#include "ir/api/client_variable.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// No two with the same name; the first occurrence wins.
std::vector<ClientVariable> collect_client_variables(const openapi::OpenApi& document);

}  // namespace tolvane::ir
