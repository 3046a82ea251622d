// The refusals of path keys on the raw document: a key without its leading slash, and a path parameter that
// the key's template never names.
#pragma once

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// path-without-leading-slash: the first path key with an operation not marked ignored that neither starts
// with "/" nor is an extension key ("x-" and at least two characters).
[[nodiscard]] Refused check_path_leading_slash(const json::Value& tree);

// path-parameter-unreferenced: a parameter `in: path` (the path item's, then the operation's, a local
// reference followed one step) whose "{name}" the path key does not hold, reported on the first operation.
[[nodiscard]] Refused check_path_parameters_referenced(const json::Value& tree);

}  // namespace tolvane::document_refusals
