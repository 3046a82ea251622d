// Parameters and form properties whose style or part encoding the SDK does not send as written.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// For each operation of `paths`, in document order, whose method is written, at the operation: one warning per
// path, query or header parameter whose style does not apply to its location, and per property of a URL-encoded
// form body whose encoding style does not apply to forms; each is sent in its location's default style. And one per
// multipart part whose encoding names an XML content type where the part's value goes as JSON text.
base::Warnings style_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
