// Success answers the document declares that the method does not read: a media type listed beside JSON, read as
// JSON, and an event stream whose schema describes whole events rather than their data.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per written operation whose method reads every success answer as JSON although its success
// response lists beside JSON a file (application/octet-stream, audio/*, ..., or */* of binary strings), JSON
// lines or an event stream, whose answers then raise ApiError; and one per event stream whose event schema is
// an event's fields (`data` with a contentMediaType, beside `event`, `id`, `retry`: the form of an
// `itemSchema`), whose data is read as that schema and does not fit it.
base::Warnings unread_answer_warnings(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
