// The checks without a refusal id on the lowered API: names that would give broken Python in the client.
#pragma once

#include <optional>
#include <string>

#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The text of the first finding, or none. The pipeline turns it into an InvalidSpec error with the spec path.
// These are idempotency header names, a header prefix with braces, environment and operation-server names, and
// basic and credential names.
std::optional<std::string> check_lowered_names(const ir::LoweredApi& api);

// The same for the checks of our own, which run after every other refusal check: the root client constructor's
// parameters, sub-client package names, method parameters without a name, and schema types named like a class of
// the SDK.
std::optional<std::string> check_added_lowered_names(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
