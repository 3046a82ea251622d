// What a media type names.
#pragma once

#include <string_view>

namespace tolvane::openapi {

// application/json, "+json", "/ndjson", or "application/" followed by text holding "json" (the essence
// before ";", trimmed; case-sensitive).
bool is_json_media_type(std::string_view media_type);

}  // namespace tolvane::openapi
