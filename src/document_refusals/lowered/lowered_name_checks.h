// The checks without a refusal id on the lowered API: names that would give broken Python in the client.
#pragma once

#include <map>
#include <string>

#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// The first finding, which has no id, or none: idempotency header names, a header prefix with braces, environment
// and operation-server names, and basic and credential names.
Refused check_lowered_names(const ir::LoweredApi& api);

// The same for the checks of our own, which run after every other refusal check: the root client constructor's
// parameters, sub-client package names, method parameters without a name, and schema types named like a class of
// the SDK. Given the document, a sub-client path that has a segment naming no package is shown as its group
// names are written.
// The schema types named like a class or name of the SDK that a module importing them binds otherwise (or like a
// Python keyword), each with what it would hide: those `check_added_lowered_names` refuses as types.
std::map<std::string, std::string> types_named_like_sdk_classes(const ir::LoweredApi& api);

Refused check_added_lowered_names(const ir::LoweredApi& api, const openapi::OpenApi* document = nullptr);

}  // namespace tolvane::document_refusals
