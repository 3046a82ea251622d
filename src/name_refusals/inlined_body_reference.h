// Whether an operation's request body, a reference to a component schema, is carried as that component's
// properties by the endpoint lowered from it.
#pragma once

#include <string_view>

#include "ir/api/lowered_api.h"

namespace tolvane::name_refusals {

// True when the first endpoint of the method whose path ends with the path key takes its body as properties.
bool inlines_body_reference(const ir::LoweredApi& api, std::string_view method, std::string_view path_key);

}  // namespace tolvane::name_refusals
