// The words of a parameter location.
#include "openapi/model/parameter_location.h"

namespace tolvane::openapi {

// Maps a location word to its enumerator and an enumerator to its dump name; the two are not
// inverses, since "path" gives Path, but its name "Path" would read back as Other.
ParameterLocation parameter_location_from_word(std::string_view word) {
  if (word == "path") return ParameterLocation::Path;
  if (word == "query") return ParameterLocation::Query;
  if (word == "header") return ParameterLocation::Header;
  if (word == "cookie") return ParameterLocation::Cookie;
  return ParameterLocation::Other;
}

std::string_view parameter_location_name(ParameterLocation location) {
  switch (location) {
    case ParameterLocation::Path: return "Path";
    case ParameterLocation::Query: return "Query";
    case ParameterLocation::Header: return "Header";
    case ParameterLocation::Cookie: return "Cookie";
    case ParameterLocation::Other: return "Other";
  }
  // Serves only values outside the enumerators.
  return "Other";
}

}  // namespace tolvane::openapi
