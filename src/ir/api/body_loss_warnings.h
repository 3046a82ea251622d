// What a method lacks that its operation declares: the request body, the return type, a cookie or a header.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// For each operation of `paths`, in document order, whose method is written, at the operation: one warning when
// the method sends no body although the operation has one (a GET or HEAD body, media types the SDK does not send,
// or media types matched as written that would be read in lower case); one when it returns nothing although its
// success response describes a body under media types that are not read; one per cookie parameter and per
// `Cookie` or `Origin` header parameter, which have no argument; then one per header parameter left out because a
// body of the method is raw bytes. Streaming methods are not looked at for their return type.
base::Warnings body_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
