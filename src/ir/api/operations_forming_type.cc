// The operations whose types form a type name.
#include "ir/api/operations_forming_type.h"

#include <algorithm>
#include <optional>
#include <set>

#include "ir/api/endpoint.h"
#include "ir/api/type_ref_names.h"

namespace tolvane::ir {

namespace {

// Gathers the names from the body, response, query, header and path types; a body or response that
// is absent adds nothing.
std::set<std::string> endpoint_type_names(const Endpoint& endpoint) {
  std::set<std::string> names;
  for (const std::optional<TypeRef>* type : {&endpoint.body_type, &endpoint.response_type}) {
    if (*type) collect_type_ref_names(**type, names);
  }
  for (const QueryParameter& parameter : endpoint.query_parameters) collect_type_ref_names(parameter.type_ref, names);
  for (const HeaderParameter& parameter : endpoint.header_parameters) collect_type_ref_names(parameter.type_ref, names);
  for (const PathParameter& parameter : endpoint.path_parameters) collect_type_ref_names(parameter.type_ref, names);
  return names;
}

}  // namespace

std::vector<std::string> operations_forming_type(const LoweredApi& api, const std::string& type, std::size_t limit) {
  std::vector<std::string> operations;
  for (const Endpoint& endpoint : api.endpoints) {
    // Checked before any work on the endpoint, so a limit of 0 gives an empty list.
    if (operations.size() >= limit) break;
    const std::set<std::string> names = endpoint_type_names(endpoint);
    // The test runs one way: `type` must begin with the endpoint's name, so `GetPetsResponse` does
    // not form `GetPets`. Empty names are left out because they would match every type.
    const bool forms = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& name) { return !name.empty() && type.starts_with(name); });
    if (!forms) continue;
    std::string operation = std::string(endpoint.request_method) + " " + endpoint.path;
    // Endpoints that share a request method and path are listed once, and a repeat takes up none
    // of the limit.
    if (std::find(operations.begin(), operations.end(), operation) == operations.end()) {
      operations.push_back(std::move(operation));
    }
  }
  return operations;
}

}  // namespace tolvane::ir
