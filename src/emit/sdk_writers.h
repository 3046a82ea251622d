// The writers that emission calls for files whose text is made elsewhere: each is one seam of the driver's
// order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/clients/client_contexts.h"
#include "emit/python/import_set.h"
#include "emit/python/module_location.h"
#include "emit/templating/template_renderer.h"
#include "emit/types/type_graph.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit {

// The text of one type module at its location. Error: Render.
using TypeModuleWriter =
    std::function<base::Result<std::string>(const ir::TypeDefinition&, const python::ModuleLocation&)>;

struct SdkWriters {
  // Computes what every type module shares (the type graph and its cycles, over the root types followed by the
  // namespaced types) once, and returns the writer of each module.
  std::function<TypeModuleWriter(const templating::Environment&, const ir::LoweredApi&,
                                 const python::TypeNamespaces&)>
      type_modules;
  // The fixed core modules in their order, then core/pagination.py when the API paginates.
  std::function<std::vector<base::GeneratedFile>(const ir::LoweredApi&, bool uses_pagination)> core_modules;
  // core/client_wrapper.py.
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const ir::LoweredApi&)>
      client_wrapper;
  // environment.py, only for an API with environments.
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const ir::LoweredApi&)>
      environment_module;
  // raw_client.py of the root (empty path), of a sub-client or of a namespace-only path (no endpoints).
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const ir::LoweredApi&,
                                                  const std::string& path,
                                                  std::span<const ir::Endpoint* const> endpoints,
                                                  const python::TypeNamespaces&)>
      raw_client;
  // client.py of a sub-client or namespace-only path.
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const ClientContext&,
                                                  std::span<const ir::Endpoint* const> endpoints)>
      client;
  // The root client.py.
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const RootClientContext&)>
      root_client;
  // The errors package, only for an API with error classes.
  std::function<base::Result<std::vector<base::GeneratedFile>>(const templating::Environment&, const ir::LoweredApi&,
                                                                const python::TypeNamespaces&)>
      errors;
  // README.md, or nothing.
  std::function<base::Result<std::optional<base::GeneratedFile>>(const templating::Environment&,
                                                                 const ir::LoweredApi&)>
      readme;
  // reference.md, with the sub-client paths in reference order.
  std::function<base::Result<base::GeneratedFile>(const templating::Environment&, const ir::LoweredApi&,
                                                  const std::vector<std::string>& reference_order,
                                                  const python::TypeNamespaces&)>
      reference;
  // The project's packaging files in their order.
  std::function<base::Result<std::vector<base::GeneratedFile>>(const templating::Environment&, const ir::LoweredApi&)>
      packaging;
};

// Every writer of a generated SDK. The type modules' writer uses `type_graph`, the graph of the API it is
// given, when there is one, and else builds its own.
SdkWriters sdk_writers(std::shared_ptr<TypeDefinitionGraph> type_graph = nullptr);

}  // namespace tolvane::emit
