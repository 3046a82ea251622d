// The name of an operation's request type, with which the names of its parameter and body types begin.
#pragma once

#include <string>
#include <string_view>

#include "openapi/model/open_api.h"
#include "openapi/model/operation.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// "{}Request" of the operation's name stem. Where that is the type name of a component schema and an inline
// request body declares a type name (x-tolvane-type-name, else x-vorn-type-name), the declared name instead:
// the body's types then keep out of the component's way.
std::string request_type_name(const openapi::OpenApi& document, const openapi::Operation& operation,
                              std::string_view http_method, std::string_view path, openapi::OwnNamingExtensions own);

}  // namespace tolvane::ir
