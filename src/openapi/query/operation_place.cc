// How warnings name an operation of the document: the way refusals name places.
#include "openapi/query/operation_place.h"

namespace tolvane::openapi {

std::string operation_place(std::string_view path_key, std::string_view method) {
  std::string place = "paths/";
  place.append(path_key).append("/");
  for (const char c : method) place += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return place;
}

}  // namespace tolvane::openapi
