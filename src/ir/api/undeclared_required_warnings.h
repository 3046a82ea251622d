// Request bodies flattened into a method's arguments that require properties they never declare: the method has
// an argument per declared property only, so a request the server requires can be made only through
// request_options. Also those requiring a property that the method takes as optional, so that a call without it
// is sent, and those declaring a property through allOf that the method has no argument for.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// For each operation of `paths`, in document order, whose supported method takes its JSON or form body as
// arguments, one warning at the operation naming the names that the body schema (or an allOf member) lists as
// required and that no property of it, of its allOf, oneOf or anyOf members, nor of the components they refer
// to, declares; one naming the required names that it declares but whose arguments the method makes optional; and,
// first, one naming the properties that the schema and its allOf members declare (read-only ones aside) and that
// are no argument of the method.
base::Warnings undeclared_required_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
