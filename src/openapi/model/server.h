// A server of the document or of an operation: its URL, description, URL variables (of which only the
// default is kept) and the server-name and default-URL extension pairs.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct ServerVariable {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/server_variable.def"
  friend bool operator==(const ServerVariable&, const ServerVariable&) = default;
};

template <>
struct RecordTraits<ServerVariable> {
  using Self = ServerVariable;
  static constexpr std::string_view name = "ServerVariable";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/server_variable.def"
  >;
};

struct Server {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/server.def"
  friend bool operator==(const Server&, const Server&) = default;
};

template <>
struct RecordTraits<Server> {
  using Self = Server;
  static constexpr std::string_view name = "Server";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/server.def"
  >;
};

// The field number of a server key (0 to 6), or 7 for a key the server does not name.
std::size_t server_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
