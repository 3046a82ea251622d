// One operation of one path as one SDK method: names, path, parameters, errors, response, body, pagination,
// documentation, flags and the facts usage examples read.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/client_variable.h"
#include "ir/api/endpoint_fwd.h"
#include "ir/api/environments.h"
#include "ir/api/lowered_api.h"
#include "ir/api/parameter_examples.h"
#include "ir/types/body_properties.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// What every endpoint of one document is lowered with.
struct EndpointLoweringInputs {
  const openapi::OpenApi& document;
  const std::vector<TypeDefinition>& finished_definitions;  // the component types; read only
  std::set<std::string> client_header_names;
  std::vector<ClientVariable> client_variables;     // of the whole document
  std::vector<EnvironmentUrl> operation_servers;    // the environment URL fields
  // The field of each operation whose own first server no server-name extension names.
  std::map<const openapi::Operation*, std::string> unnamed_server_fields;
  std::map<std::string, std::size_t> body_reference_uses;
  PythonLiteralWriter literal;
  // The allOf merges of the component lowering, shared with every operation's inline lowering.
  std::shared_ptr<MergeMemo> merge_memo;
  // The component types by name: every operation looks names up in them.
  std::shared_ptr<const DefinitionsByName> finished_by_name;
  // Which departures from the reference's output the lowering takes.
  base::DepartureOptions departures;
  // Whether the operations' own naming extensions are read.
  openapi::OwnNamingExtensions own_naming_extensions = openapi::OwnNamingExtensions::Read;
  // From how many operations they are lowered on several threads.
  std::size_t least_operations_apart = LoweringSpread{}.least_operations;
};

EndpointLoweringInputs endpoint_lowering_inputs(const openapi::OpenApi& document,
                                                const std::vector<TypeDefinition>& finished_definitions,
                                                const base::DepartureOptions& departures, PythonLiteralWriter literal);

// Never fails. The definitions created for the endpoint are appended to `namespaced`.
Endpoint lower_endpoint(const EndpointLoweringInputs& inputs, std::string_view path_key, std::string_view method,
                        const openapi::Operation& operation, std::vector<NamespacedType>& namespaced);

// The names between "{" and "}" in order: /a/{x}/{y}z gives x and y; a "{" without "}" gives nothing.
std::vector<std::string> placeholder_names(std::string_view path);

// The request path: the base path without trailing "/" followed by the path key.
std::string full_path(const openapi::OpenApi& document, std::string_view path_key);

}  // namespace tolvane::ir
