// The values one emission derives from the lowered API before it writes a file: where each namespaced type
// lives, the package tree of the sub-clients, and which client modules are written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "emit/clients/client_tree.h"
#include "emit/python/import_set.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit {

struct EmissionPlan {
  // Type name to namespace path, from the namespaced types; a later definition of a name wins.
  python::TypeNamespaces type_namespaces;
  // Namespace path ("" first when present) to its namespaced types, in the API's order.
  std::map<std::string, std::vector<const ir::NamespacedType*>> types_by_namespace;
  clients::ClientTree client_tree;
  std::vector<std::string> namespace_only_paths;
  // Namespaces with types that are neither sub-client paths nor namespace-only paths, in key order.
  std::vector<std::string> type_only_namespaces;
  bool uses_pagination = false;
  // Some URL-encoded form property is sent in the deepObject style: core/form_encoder.py is written.
  bool uses_form_encoder = false;
  // Some parameter or form property is sent in a style of its own: core/parameter_styles.py is written.
  bool uses_parameter_styles = false;
  // Two query parameters of some method may send the same key: core/merged_fields.py is written.
  bool uses_merged_fields = false;
  // Supported endpoints with an empty group path, in the API's order.
  std::vector<const ir::Endpoint*> root_endpoints;
  // Sub-client paths whose endpoints are all supported and at least one (some supported, where an endpoint is left
  // out alone): they get raw_client.py and client.py.
  std::vector<std::string> written_subclient_paths;
  // The top-level children of the tree that are written sub-clients or namespace-only paths, in tree order.
  std::vector<std::string> root_children;
};

EmissionPlan plan_emission(const ir::LoweredApi& api);

// The endpoints whose group path is `path`, in the API's order.
std::vector<const ir::Endpoint*> endpoints_of(const ir::LoweredApi& api, const std::string& path);
// The endpoints of a written sub-client that its client modules hold: those the SDK serves.
std::vector<const ir::Endpoint*> written_endpoints_of(const ir::LoweredApi& api, const std::string& path);

// The namespaced types of a namespace, or none.
const std::vector<const ir::NamespacedType*>& namespace_types(const EmissionPlan& plan, const std::string& path);

}  // namespace tolvane::emit
