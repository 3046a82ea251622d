// Operations written as a `$ref`, which OpenAPI allows on path items but not on operations: the reader
// reads such an operation as an empty one.
#pragma once

#include "base/warning.h"
#include "json/value.h"

namespace tolvane::openapi {

// One warning per operation of the raw document's `paths` (of the methods the reader reads) whose object
// has a `$ref`, in document order, placed as "paths/{path key}/{method}".
base::Warnings operation_ref_warnings(const json::Value& tree);

}  // namespace tolvane::openapi
