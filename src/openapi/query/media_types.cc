// What a media type names.
#include "openapi/query/media_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/trim.h"

namespace tolvane::openapi {

// Sorts media types into JSON, other bytes and text by their text alone. Both functions first cut
// the value at ";" and trim it, so "application/json; charset=utf-8" is judged as
// "application/json". The binary test lowers the case before it asks the JSON test, which compares
// case as given; "Application/JSON" is therefore not JSON to the first function, yet not binary to
// the second.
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

bool is_binary_media_type(std::string_view media_type) {
  std::string essence(platform::trim_white_space(media_type.substr(0, media_type.find(';'))));
  std::ranges::transform(essence, essence.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t slash = essence.find('/');
  // Both halves must be present: "image", "/png" and "image/" are not binary.
  if (slash == std::string::npos || slash == 0 || slash + 1 == essence.size()) return false;
  if (essence.find('*') != std::string::npos || is_json_media_type(essence)) return false;
  const std::string_view type = std::string_view(essence).substr(0, slash);
  const std::string_view subtype = std::string_view(essence).substr(slash + 1);
  if (type == "text" || type == "multipart" || type == "message") return false;
  if (subtype == "xml" || subtype.ends_with("+xml") || subtype.ends_with("+yaml")) return false;
  static constexpr std::array<std::string_view, 9> kTextApplications = {
      "x-www-form-urlencoded", "javascript", "x-javascript", "ecmascript", "yaml",
      "x-yaml",                "graphql",    "sql",          "x-ndjson"};
  // The table is consulted only for application types: "application/sql" is text,
  // "application/pdf" is binary, and "image/png" is binary without a lookup.
  return type != "application" || std::ranges::find(kTextApplications, subtype) == kTextApplications.end();
}

}  // namespace tolvane::openapi
