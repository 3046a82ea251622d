// Operations of a raw path item that the reader does not read as written: an operation written as a `$ref`,
// which OpenAPI allows on path items only and the reader reads as an empty one, and the OPTIONS and TRACE
// operations, which the SDK has no methods for.
#pragma once

#include <string>

#include "base/warning.h"
#include "json/value.h"
#include "openapi/query/audience_selection.h"

namespace tolvane::openapi {

// One warning per such operation of a raw path item, in document order, placed as "paths/{path key}/{method}".
// An OPTIONS or TRACE operation that its ignore mark or the audiences would remove is lost to no one, and
// goes unsaid.
void add_unread_operation_warnings(const std::string& path_key, const json::Value& item, base::Warnings& warnings,
                                   const AudienceSelection& selection = {});

// add_unread_operation_warnings for each path item of the raw document's `paths`, in document order.
base::Warnings unread_operation_warnings(const json::Value& tree, const AudienceSelection& selection);

}  // namespace tolvane::openapi
