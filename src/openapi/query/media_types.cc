// What a media type names.
#include "openapi/query/media_types.h"

#include "platform/trim.h"

namespace tolvane::openapi {

bool is_json_media_type(std::string_view media_type) {
  std::string_view essence = media_type.substr(0, media_type.find(';'));
  essence = platform::trim_white_space(essence);
  if (essence == "application/json") return true;
  if (essence.ends_with("+json")) return true;
  if (essence.ends_with("/ndjson")) return true;
  constexpr std::string_view kApplication = "application/";
  return essence.starts_with(kApplication) &&
         essence.substr(kApplication.size()).find("json") != std::string_view::npos;
}

}  // namespace tolvane::openapi
