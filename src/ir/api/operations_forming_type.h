// The operations whose types form a type name, for messages that show the author where to look.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// "GET /a" for each endpoint, in order, one of whose request, response or parameter types is named `type` or
// starts the name of a type nested in it (`GetPetsResponse` forms `GetPetsResponseItem`); at most `limit` of them.
std::vector<std::string> operations_forming_type(const LoweredApi& api, const std::string& type, std::size_t limit);

}  // namespace tolvane::ir
