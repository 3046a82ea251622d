// What a media type names.
#pragma once

#include <string_view>

namespace tolvane::openapi {

// application/json, "+json", "/ndjson", or "application/" followed by text holding "json" (the essence
// before ";", trimmed; case-sensitive).
bool is_json_media_type(std::string_view media_type);

// A concrete media type (no wildcard) whose content is bytes rather than text: not text/*, multipart/* or
// message/*, not JSON, XML or YAML, and not one of the text formats applications name (forms, scripts, queries).
// Compared without letter case, on the essence before ";".
bool is_binary_media_type(std::string_view media_type);

}  // namespace tolvane::openapi
