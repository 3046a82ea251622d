// SDK emission as the generation pipeline calls it: every file of the SDK in the order it is written, then
// formatting, then the flat layout's paths.
#include "emit/emit_sdk.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "emit/clients/client_tree.h"
#include "emit/emission_plan.h"
#include "emit/package/package_init_files.h"
#include "emit/package/package_paths.h"
#include "emit/template_environment.h"
#include "platform/invariant.h"
#include "pyfmt/format_python_files.h"

namespace tolvane::emit {
namespace {

std::string package_file(const ir::LoweredApi& api, const std::string& rest) {
  return "src/" + api.options.package_name + "/" + rest;
}

std::string sub_package_file(const ir::LoweredApi& api, const std::string& path, const std::string& name) {
  return package_file(api, path.empty() ? name : path + "/" + name);
}

ClientContext client_context(const ir::LoweredApi& api, const EmissionPlan& plan, const std::string& path) {
  return ClientContext{
      .api = &api,
      .path = path,
      .children = children_of(plan.client_tree, path),
      .type_namespaces = &plan.type_namespaces,
      .has_environments = api.environments.has_value(),
      .examples_as_packaged = examples_as_packaged(api),
  };
}

// Appends the files of every writer in the order they are written.
base::Status emit_files(const ir::LoweredApi& api, const SdkWriters& writers, const EmissionPlan& plan,
                        const templating::Environment& environment, std::vector<base::GeneratedFile>& files) {
  const bool packaged = api.options.layout == settings::Layout::Packaged;

  TypeModuleWriter type_module;
  if (!api.type_definitions.empty() || !api.namespaced_types.empty()) {
    type_module = writers.type_modules(environment, api, plan.type_namespaces);
  }

  if (packaged) {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile version,
                             version_module(environment, api.options.package_name, api.options.project_name));
    files.push_back(std::move(version));
    files.push_back(typing_marker(api.options.package_name));
  }

  for (const ir::TypeDefinition& definition : api.type_definitions) {
    TOLVANE_ASSIGN_OR_RETURN(std::string text, type_module(definition, python::ModuleLocation::root_types()));
    files.push_back({package_file(api, "types/" + ir::module_name_of(definition) + ".py"), std::move(text)});
  }
  for (const auto& [path, types] : plan.types_by_namespace) {
    const python::ModuleLocation location =
        path.empty() ? python::ModuleLocation::root_types() : python::ModuleLocation::sub_package_types(path);
    for (const ir::NamespacedType* type : types) {
      TOLVANE_ASSIGN_OR_RETURN(std::string text, type_module(type->definition, location));
      files.push_back(
          {sub_package_file(api, path, "types/" + ir::module_name_of(type->definition) + ".py"), std::move(text)});
    }
    if (!path.empty()) {
      TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile init, namespace_types_init_file(environment, api, plan, path));
      files.push_back(std::move(init));
    }
  }

  for (base::GeneratedFile& file : writers.core_modules(api, plan.uses_pagination)) files.push_back(std::move(file));
  files.push_back(writers.client_wrapper(api));
  if (api.environments) {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile environment_file, writers.environment_module(environment, api));
    files.push_back(std::move(environment_file));
  }

  for (const std::vector<std::string>* paths : {&api.subclient_paths, &plan.namespace_only_paths}) {
    for (const std::string& path : *paths) {
      TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile init, sub_package_init_file(environment, api, plan, path));
      files.push_back(std::move(init));
    }
  }
  for (const std::string& path : plan.type_only_namespaces) {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile init, sub_package_init_file(environment, api, plan, path));
    files.push_back(std::move(init));
  }

  if (!plan.root_endpoints.empty()) {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile raw,
                             writers.raw_client(environment, api, "", plan.root_endpoints, plan.type_namespaces));
    files.push_back(std::move(raw));
  }
  // Sub-clients with endpoints, then the namespace-only paths, which have none of their own.
  auto write_clients = [&](const std::string& path, const std::vector<const ir::Endpoint*>& endpoints) -> base::Status {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile raw,
                             writers.raw_client(environment, api, path, endpoints, plan.type_namespaces));
    files.push_back(std::move(raw));
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile client,
                             writers.client(environment, client_context(api, plan, path), endpoints));
    files.push_back(std::move(client));
    return {};
  };
  for (const std::string& path : plan.written_subclient_paths) {
    TOLVANE_TRY(write_clients(path, endpoints_of(api, path)));
  }
  for (const std::string& path : plan.namespace_only_paths) TOLVANE_TRY(write_clients(path, {}));

  const RootClientContext root{.api = &api,
                               .root_children = plan.root_children,
                               .root_endpoints = plan.root_endpoints,
                               .type_namespaces = &plan.type_namespaces};
  TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile root_client, writers.root_client(environment, root));
  files.push_back(std::move(root_client));
  if (!api.errors.empty()) {
    TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> errors,
                             writers.errors(environment, api, plan.type_namespaces));
    for (base::GeneratedFile& file : errors) files.push_back(std::move(file));
  }

  TOLVANE_ASSIGN_OR_RETURN(std::optional<base::GeneratedFile> types_init, root_types_init_file(environment, api, plan));
  if (types_init) files.push_back(std::move(*types_init));
  TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile root_init, root_init_file(environment, api, plan));
  files.push_back(std::move(root_init));

  if (std::optional<base::GeneratedFile> readme = writers.readme(api)) {
    files.push_back(std::move(*readme));
  } else if (packaged) {
    files.push_back({"README.md", ""});
  }
  TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile reference,
                           writers.reference(environment, api, reference_order(plan.client_tree, api.subclient_paths),
                                               plan.type_namespaces));
  files.push_back(std::move(reference));
  for (base::GeneratedFile& file : writers.packaging(api)) files.push_back(std::move(file));
  return {};
}

// A path written twice would lose the first file; the name refusals turn away every document that would.
void check_paths_distinct(const std::vector<base::GeneratedFile>& files) {
  std::unordered_set<std::string_view> paths;
  paths.reserve(files.size());
  for (const base::GeneratedFile& file : files) {
    TOLVANE_INVARIANT(paths.insert(file.path).second, "emission writes every path once");
  }
}

}  // namespace

base::Result<std::vector<base::GeneratedFile>> emit_sdk(const ir::LoweredApi& api) {
  return emit_sdk_with(api, sdk_writers());
}

base::Result<std::vector<base::GeneratedFile>> emit_sdk_with(const ir::LoweredApi& api, const SdkWriters& writers) {
  TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> files, render_sdk_files(api, writers));
  TOLVANE_TRY(format_sdk_files(api, files));
  return files;
}

base::Result<std::vector<base::GeneratedFile>> render_sdk_files(const ir::LoweredApi& api,
                                                                const SdkWriters& writers) {
  const EmissionPlan plan = plan_emission(api);
  const templating::Environment environment = build_template_environment();

  std::vector<base::GeneratedFile> files;
  TOLVANE_TRY(emit_files(api, writers, plan, environment, files));
  check_paths_distinct(files);
  return files;
}

namespace {

// The formatter sees the packaged paths in both layouts; the flat layout's paths are made after it has chosen.
void use_layout_paths(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  if (api.options.layout != settings::Layout::Flat) return;
  for (base::GeneratedFile& file : files) file.path = flat_path(file.path, api.options.package_name);
  check_paths_distinct(files);
}

}  // namespace

base::Status format_sdk_files(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  TOLVANE_TRY(pyfmt::PythonModules::choose(api.options.package_name, files).format_in_memory(files));
  use_layout_paths(api, files);
  return {};
}

pyfmt::PythonModules ready_sdk_files_for_writing(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  pyfmt::PythonModules modules = pyfmt::PythonModules::choose(api.options.package_name, files);
  use_layout_paths(api, files);
  return modules;
}

}  // namespace tolvane::emit
