// The two names derived from an operation: its Python method name and its PascalCase name stem.
#pragma once

#include <string>
#include <string_view>

#include "openapi/model/operation.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// The snake_case method name, taken apart from the operationId with the same tag tests as the group path,
// so that users_list_all with tag users gives the group users and the method list_all.
std::string operation_method_name(const openapi::Operation& operation, std::string_view http_method,
                                  std::string_view path, openapi::OwnNamingExtensions own);

// The method name of an operation named neither by an operationId nor by its summary: the HTTP method and the
// path's pieces ("post_connections_id_connection"). Also the fallback for a summary that gives no name.
std::string path_method_name(std::string_view http_method, std::string_view path);

// The PascalCase stem from which synthesized type names ("{}Request") are formed.
std::string operation_name_stem(const openapi::Operation& operation, std::string_view http_method,
                                std::string_view path, openapi::OwnNamingExtensions own);

}  // namespace tolvane::ir
