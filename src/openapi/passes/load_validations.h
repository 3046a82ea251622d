// Two checks on the normalised operations that end the load when the document would give broken Python.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "openapi/passes/webhook_operations.h"

namespace tolvane::openapi {

// The first header parameter (path-level, then operation-level, per operation in path and method order)
// whose schema is typed "object" and declares `properties` is an InvalidSpec error.
[[nodiscard]] cli::Status check_header_parameter_schemas(const PathItems& paths, const std::filesystem::path& spec);

// The first operationId that holds a non-ASCII byte and no ASCII letter or digit is an InvalidSpec error.
[[nodiscard]] cli::Status check_operation_ids(const PathItems& paths, const std::filesystem::path& spec);

}  // namespace tolvane::openapi
