// Which server an endpoint's requests go to when the SDK has environments to choose from.
#pragma once

#include <string>
#include <variant>

namespace tolvane::ir {

// The lowered API has no environments to choose from.
struct NoEnvironments {
  friend bool operator==(const NoEnvironments&, const NoEnvironments&) = default;
};
// The endpoint uses the document's own server.
struct DocumentServer {
  friend bool operator==(const DocumentServer&, const DocumentServer&) = default;
};
// The field name of the environment URL that the operation's server names.
struct OperationServer {
  std::string field;
  friend bool operator==(const OperationServer&, const OperationServer&) = default;
};
using ServerUrlField = std::variant<NoEnvironments, DocumentServer, OperationServer>;

}  // namespace tolvane::ir
