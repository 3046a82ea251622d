// Whether a schema lets a payload be null, however it says so.
#pragma once

#include <functional>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

// `nullable`, "null" as the type or in a type list, a oneOf or anyOf member that admits null, or an allOf of which
// one member admits null and no other rules it out. What a reference admits is the caller's to say: it knows
// which components admit null.
bool schema_admits_null(const Schema& schema,
                        const std::function<bool(const Schema& reference)>& reference_admits_null);

}  // namespace tolvane::openapi
