// How warnings name an operation of the document: the way refusals name places.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::openapi {

// "paths/{path key}/{method in lower case}" ("paths//pets/get"); `method` is an upper- or lower-case method.
std::string operation_place(std::string_view path_key, std::string_view method);

}  // namespace tolvane::openapi
