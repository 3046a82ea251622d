// The environment class from the document's servers: named base URLs, the default server's variables and
// the URLs of named operation-level servers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "ir/api/environments.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The default-URL extension (when a non-blank string) or the url, variables substituted with their
// percent-encoded defaults, one final "/" removed ("/" alone gives the empty text).
std::string server_url(const openapi::Server& server, const base::DepartureOptions& departures);

std::vector<UrlVariable> url_variables(const openapi::Server& server);

// One field per named server of the operations, first name wins; then, where unnamed servers are reached, one
// per operation of `unnamed_operation_servers`.
std::vector<EnvironmentUrl> operation_server_fields(const openapi::OpenApi& document,
                                                    const base::DepartureOptions& departures);

// Whether the operation's first own server is named by no server-name extension and is none of the document's
// servers: the document sends its calls elsewhere than the client's environment.
bool has_unnamed_own_server(const openapi::OpenApi& document, const openapi::Operation& operation);

// An operation of `has_unnamed_own_server` and the environment field its calls go to: named from its operationId
// (else its method and path) with `_server`, apart from `base`, the named fields and each other.
struct UnnamedOperationServer {
  const openapi::Operation* operation;
  EnvironmentUrl field;
};

// Every such operation in document order; none without document servers (there is no environment to hold them)
// or where the departure that reaches them is not taken.
std::vector<UnnamedOperationServer> unnamed_operation_servers(const openapi::OpenApi& document,
                                                              const base::DepartureOptions& departures);

// A document server whose environment member a later server of the same name takes (`earlier` and `later` are
// indices into the document's `servers`).
struct ReplacedServer {
  std::string name;
  std::size_t earlier;
  std::size_t later;
};

// Each replacement in document order; two servers that give one name and one URL lose nothing and are left out.
std::vector<ReplacedServer> replaced_environment_servers(const openapi::OpenApi& document,
                                                        const base::DepartureOptions& departures);

// None without document servers.
std::optional<Environments> build_environments(const openapi::OpenApi& document, std::string_view client_class_name,
                                               const base::DepartureOptions& departures);

}  // namespace tolvane::ir
