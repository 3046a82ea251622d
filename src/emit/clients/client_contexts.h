// What the client writers of one emission are given: the per-run values that several client modules share.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "emit/python/import_set.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::clients {

class TypeImportReach;

// Usage examples import from the package as in the packaged layout; in the flat layout only for a package named
// exactly "vorn".
inline bool examples_as_packaged(const ir::LoweredApi& api) {
  return api.options.layout == settings::Layout::Packaged || api.options.package_name == "vorn";
}

// A sub-client or namespace package's client.py. References point into the lowered API and the per-run values,
// which outlive every writer call.
struct ClientContext {
  const ir::LoweredApi* api = nullptr;  // package and client class names, types, headers, variables, auth, enum type
  std::string path;                     // the "/"-joined sub-client path
  std::vector<std::string> children;    // the path's children in the client tree, unfiltered
  const python::TypeNamespaces* type_namespaces = nullptr;
  bool has_environments = false;
  bool examples_as_packaged = true;  // see `examples_as_packaged` above
  // Whether the module's types are imported on first use (none: never).
  const TypeImportReach* type_reach = nullptr;
};

// The root client.py.
struct RootClientContext {
  const ir::LoweredApi* api = nullptr;
  // The top-level children whose client module was written, and the namespace-only top-level paths.
  std::vector<std::string> root_children;
  // The endpoints of the root client: an empty group path and the supported flag.
  std::vector<const ir::Endpoint*> root_endpoints;
  const python::TypeNamespaces* type_namespaces = nullptr;
  const TypeImportReach* type_reach = nullptr;
};

}  // namespace tolvane::emit::clients
