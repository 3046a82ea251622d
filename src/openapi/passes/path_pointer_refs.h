// References into the response schemas of operations ("#/paths/..."), replaced by copies.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "openapi/passes/webhook_operations.h"

namespace tolvane::openapi {

// Records every response media-type schema of `paths` under
// "#/paths/{path}/{method}/responses/{status}/content/{media type}/schema" (tokens escaped, the method in
// lower case) with all its subschemas, then replaces the references beginning with "#/paths/" in those
// response schemas by copies of the recorded schemas, all taken before any replacement. Fails only when the
// copies would exceed kMaxCopiedSchemas (schema_pointers.h).
[[nodiscard]] cli::Status inline_path_pointer_refs(PathItems& paths, const std::filesystem::path& spec);

}  // namespace tolvane::openapi
