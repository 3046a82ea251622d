// Operations written as a `$ref`, which OpenAPI allows on path items but not on operations: the reader
// reads such an operation as an empty one.
#pragma once

#include <string>

#include "base/warning.h"
#include "json/value.h"

namespace tolvane::openapi {

// One warning per operation of a raw path item (of the methods the reader reads) whose object has a `$ref`,
// in document order, placed as "paths/{path key}/{method}".
void add_operation_ref_warnings(const std::string& path_key, const json::Value& item, base::Warnings& warnings);

// add_operation_ref_warnings for each path item of the raw document's `paths`, in document order.
base::Warnings operation_ref_warnings(const json::Value& tree);

}  // namespace tolvane::openapi
