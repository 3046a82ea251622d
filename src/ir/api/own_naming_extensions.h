// The operations that carry their own naming extensions: Vorn knows only its own `x-vorn-` spellings, so the names
// it would give are those of a lowering that leaves ours unread (`LoweringOptions::own_naming_extensions`).
#pragma once

#include <unordered_set>

#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// Whether an operation of the document's paths carries `x-tolvane-sdk-group-name` or
// `x-tolvane-sdk-method-name`, or is given a method name that `own` reads as one.
bool has_own_naming_extensions(const openapi::OpenApi& document, const openapi::OwnNamingExtensions& own);
// The operations of the document's paths that carry one.
std::unordered_set<const openapi::Operation*> operations_with_own_naming_extensions(
    const openapi::OpenApi& document, const openapi::OwnNamingExtensions& own);

}  // namespace tolvane::ir
