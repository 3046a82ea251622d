// The writers built so far; the others stay empty until their modules exist.
#include "emit/sdk_writers.h"

#include <memory>
#include <optional>
#include <utility>

#include "emit/clients/client_module.h"
#include "emit/clients/client_wrapper_module.h"
#include "emit/clients/environment_module.h"
#include "emit/clients/raw_client_module.h"
#include "emit/clients/root_client_module.h"
#include "emit/documentation/readme_document.h"
#include "emit/documentation/reference_document.h"
#include "emit/package/core_modules.h"
#include "emit/package/errors_package.h"
#include "emit/package/packaging_files.h"
#include "emit/types/type_cycles.h"
#include "emit/types/type_graph.h"
#include "emit/types/type_module.h"
#include "emit/types/type_reference_graph.h"
#include "platform/invariant.h"

namespace tolvane::emit {
namespace {

// The cycle information is computed once per emission, over the root types followed by the namespaced ones,
// before the first module is written, from one reference graph (the one given, else its own); each module looks
// up its own type's entries.
TypeModuleWriter type_modules(const templating::Environment& environment, const ir::LoweredApi& api,
                              const python::TypeNamespaces& namespaces, TypeDefinitionGraph* given) {
  // What the module writers look up for each type. It is built once and then held as const through
  // a shared pointer, so copies of the returned writer share one set of tables and none of them
  // changes it.
  struct Shared {
    CyclicReferences cyclic_references;
    CycleInfos cycle_infos;
    python::TypeModuleNames module_names;
  };
  std::optional<TypeDefinitionGraph> own;
  // `own` is filled only when no graph was given, and it ends with this function. The returned
  // writer therefore captures the finished tables and not the graph.
  TypeDefinitionGraph& types = given != nullptr ? *given : own.emplace(api);
  // The definitions are held by pointer, so the comparison is by identity and order: a graph built
  // from an equal copy of the API does not pass.
  TOLVANE_INVARIANT(types.definitions == type_definitions_in_order(api),
                    "the type graph given to emission is the graph of the API it emits");
  python::TypeModuleNames module_names;
  module_names.reserve(types.definitions.size());
  for (const ir::TypeDefinition* definition : types.definitions) {
    // Key and value are views, so the names they point to must stay alive as long as the writer
    // does. If two definitions had the same type name, `emplace` would keep the first.
    module_names.emplace(ir::type_name_of(*definition), ir::module_name_of(*definition));
  }
  auto shared = std::make_shared<const Shared>(Shared{compute_cyclic_references(types.definitions, types.graph),
                                                      analyze_type_cycles(types.definitions, types.graph),
                                                      std::move(module_names)});
  // The environment, the API and the namespaces are captured by reference and must outlive the
  // returned writer; only `shared` is kept alive by the capture itself.
  return [&environment, &api, &namespaces, shared](const ir::TypeDefinition& definition,
                                                   const python::ModuleLocation& location) {
    // Stands in for the references of a type that has no entry. Being static, it is set up once,
    // even when several threads arrive here together.
    static const TypeNameSet kNone;
    const std::string& name = ir::type_name_of(definition);
    const auto references = shared->cyclic_references.find(name);
    const auto info = shared->cycle_infos.find(name);
    return write_type_module(environment, definition, location, namespaces, api.options.enum_type,
                             api.options.extra_fields,
                             references == shared->cyclic_references.end() ? kNone : references->second,
                             info == shared->cycle_infos.end() ? nullptr : &info->second, &shared->module_names);
  };
}

// The pagination module is appended after the other core modules, and only when it is used; the
// flag also goes to `core_module_files`, so both parts follow the same choice.
std::vector<base::GeneratedFile> core_modules(const ir::LoweredApi& api, bool uses_pagination) {
  std::vector<base::GeneratedFile> files =
      package::core_module_files(api.options.package_name, api.options.enum_type, uses_pagination);
  if (uses_pagination) files.push_back(package::pagination_module_file(api.options.package_name));
  return files;
}

}  // namespace

// `type_graph` may be null, in which case the type writer builds a graph of its own from the API.
SdkWriters sdk_writers(std::shared_ptr<TypeDefinitionGraph> type_graph) {
  SdkWriters writers;
  // Works in two steps: calling this writer does the work for the whole API and returns the writer
  // for single modules. Call it once per emission and reuse the result, since each call computes
  // the cycles again. The capture shares ownership of the graph, so the raw pointer passed on
  // stays valid during the call.
  writers.type_modules = [type_graph = std::move(type_graph)](const templating::Environment& environment,
                                                              const ir::LoweredApi& api,
                                                              const python::TypeNamespaces& namespaces) {
    return type_modules(environment, api, namespaces, type_graph.get());
  };
  // A function whose parameters already fit is assigned directly; the lambdas here pick out of the
  // API the options their function takes.
  writers.core_modules = core_modules;
  writers.client_wrapper = [](const templating::Environment& environment, const ir::LoweredApi& api) {
    return write_client_wrapper(environment, api);
  };
  writers.environment_module = [](const templating::Environment& environment, const ir::LoweredApi& api) {
    // The environments are dereferenced without a test, so this writer may be called only for an
    // API that has them.
    return write_environment_module(environment, api.options.package_name, *api.environments);
  };
  writers.raw_client = [](const templating::Environment& environment, const ir::LoweredApi& api,
                          const std::string& path, std::span<const ir::Endpoint* const> endpoints,
                          const python::TypeNamespaces& namespaces) {
    // The endpoints come as a span of pointers owned elsewhere, which must stay valid for the
    // length of the call.
    return write_raw_client(environment, api.options.package_name, api.options.client_class_name, path, endpoints,
                            namespaces);
  };
  writers.client = write_client;
  writers.root_client = write_root_client;
  writers.errors = [](const templating::Environment& environment, const ir::LoweredApi& api,
                      const python::TypeNamespaces& namespaces) {
    return package::write_errors(environment, api.options.package_name, api.errors, namespaces);
  };
  writers.readme = documentation::write_readme;
  writers.reference = documentation::write_reference;
  writers.packaging = [](const templating::Environment& environment, const ir::LoweredApi& api) {
    return package::write_packaging_files(environment, api.options.package_name, api.options.project_name,
                                          api.options.layout);
  };
  return writers;
}

}  // namespace tolvane::emit
