// The checks without a refusal id on the lowered API: names that would give broken Python in the client
// (idempotency header names, a header prefix with braces, environment and operation-server names, basic and
// credential names, the root client constructor's parameters, sub-client packages, method parameters, and schema
// types named like a class of the SDK).
#pragma once

#include <optional>
#include <string>

#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The text of the first finding, or none. The pipeline turns it into an InvalidSpec error with the spec path.
std::optional<std::string> check_lowered_names(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
