// The refusals of path keys on the raw document: a key without its leading slash, and a path parameter that
// the key's template never names.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// path-without-leading-slash: the first path key with an operation not marked ignored that neither starts
// with "/" nor is an extension key ("x-" and at least two characters).
[[nodiscard]] base::Status check_path_leading_slash(const json::Value& tree, const std::filesystem::path& spec,
                                                    bool vorn_strict);

// path-parameter-unreferenced: a parameter `in: path` (the path item's, then the operation's, a local
// reference followed one step) whose "{name}" the path key does not hold, reported on the first operation.
[[nodiscard]] base::Status check_path_parameters_referenced(const json::Value& tree,
                                                            const std::filesystem::path& spec, bool vorn_strict);

}  // namespace tolvane::document_refusals
