// References into the schemas of component parameters, replaced by copies of what they point at.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Records the schema of every component parameter under "#/components/parameters/{token}/schema" (and its
// subschemas below it), then replaces every reference to a recorded pointer, in every schema place, by a
// copy of the recorded schema. Does nothing when no component parameter has a schema. Fails only when the
// copies would exceed kMaxCopiedSchemas (schema_pointers.h).
[[nodiscard]] cli::Status inline_parameter_schema_refs(OpenApi& document, const std::filesystem::path& spec);

}  // namespace tolvane::openapi
