// SDK emission as the generation pipeline calls it: every file of the SDK in the order it is written, then
// formatting, then the flat layout's paths.
#include "emit/emit_sdk.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/departure.h"
#include "emit/clients/client_module.h"
#include "emit/clients/client_tree.h"
#include "emit/clients/client_wrapper_module.h"
#include "emit/clients/environment_module.h"
#include "emit/clients/raw_client_module.h"
#include "emit/clients/root_client_module.h"
#include "emit/clients/types_on_first_use.h"
#include "emit/documentation/readme_document.h"
#include "emit/documentation/reference_document.h"
#include "emit/emission_plan.h"
#include "emit/ordered_jobs.h"
#include "emit/package/core_modules.h"
#include "emit/package/errors_package.h"
#include "emit/package/package_marker_files.h"
#include "emit/package/package_paths.h"
#include "emit/package/packaging_files.h"
#include "emit/package_init_files.h"
#include "emit/templating/template_environment.h"
#include "emit/types/type_module_writer.h"
#include "platform/invariant.h"
#include "pyfmt/format_python_files.h"

namespace tolvane::emit {
namespace {

std::string package_file(const ir::LoweredApi& api, const std::string& rest) {
  return package::source_path(api.options.package_name, rest);
}

std::string sub_package_file(const ir::LoweredApi& api, const std::string& path, const std::string& name) {
  return package_file(api, path.empty() ? name : path + "/" + name);
}

clients::ClientContext client_context(const ir::LoweredApi& api, const EmissionPlan& plan, const std::string& path,
                                      const clients::TypeImportReach& type_reach) {
  return clients::ClientContext{
      .api = &api,
      .path = path,
      .children = clients::children_of(plan.client_tree, path),
      .type_namespaces = &plan.type_namespaces,
      .has_environments = api.environments.has_value(),
      .examples_as_packaged = clients::examples_as_packaged(api),
      .type_reach = &type_reach,
  };
}

// A job that writes the one file `write` returns.
template <typename Write>
EmissionJob one_file_job(Write write) {
  return [write = std::move(write)](std::vector<base::GeneratedFile>& out) -> base::Status {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile file, write());
    out.push_back(std::move(file));
    return {};
  };
}

// Appends the jobs of the type modules: the root types, then each namespace's types followed, below the root, by
// the namespace's types package __init__ module. Marks in `type_module_jobs` which jobs write a type module.
void add_type_module_jobs(const ir::LoweredApi& api, ir::TypeDefinitionGraph* type_graph, const EmissionPlan& plan,
                          const templating::Environment& environment, std::vector<EmissionJob>& jobs,
                          std::vector<bool>& type_module_jobs) {
  if (api.type_definitions.empty() && api.namespaced_types.empty()) return;
  auto writer = std::make_shared<const types::TypeModuleWriter>(environment, api, plan.type_namespaces, type_graph);
  auto type_job = [&](std::string path, const ir::TypeDefinition& definition, python::ModuleLocation location) {
    type_module_jobs.resize(jobs.size());
    type_module_jobs.push_back(true);
    jobs.push_back(one_file_job([writer, path = std::move(path), &definition,
                                 location = std::move(location)]() -> base::Result<base::GeneratedFile> {
      TOLVANE_ASSIGN_OR_RETURN(std::string text, writer->write(definition, location));
      return base::GeneratedFile{path, std::move(text)};
    }));
  };

  for (const ir::TypeDefinition& definition : api.type_definitions) {
    type_job(package_file(api, "types/" + ir::module_name_of(definition) + ".py"), definition,
             python::ModuleLocation::root_types());
  }
  for (const auto& [path, types] : plan.types_by_namespace) {
    const python::ModuleLocation location =
        path.empty() ? python::ModuleLocation::root_types() : python::ModuleLocation::sub_package_types(path);
    for (const ir::NamespacedType* type : types) {
      type_job(sub_package_file(api, path, "types/" + ir::module_name_of(type->definition) + ".py"),
               type->definition, location);
    }
    if (!path.empty()) {
      jobs.push_back(one_file_job(
          [&, &path = path] { return namespace_types_init_file(environment, api, plan, path); }));
    }
  }
}

// core/first_use_imports.py, after the other core modules, for the client modules that import their types on
// first use.
void add_first_use_module(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  const std::string core = package_file(api, "core/");
  auto after_core = files.end();
  for (auto file = files.begin(); file != files.end(); ++file) {
    if (file->path.starts_with(core)) after_core = file + 1;
  }
  files.insert(after_core, package::first_use_module_file(api.options.package_name));
}

// Appends every file in the order it is written. Every writer reads the API, the plan and the environment only,
// so each module is a job of its own and the jobs run side by side.
base::Status emit_files(const ir::LoweredApi& api, ir::TypeDefinitionGraph* type_graph, const EmissionPlan& plan,
                        const templating::Environment& environment, std::vector<base::GeneratedFile>& files) {
  const bool packaged = api.options.layout == settings::Layout::Packaged;

  const clients::TypeImportReach type_reach(api);
  std::vector<EmissionJob> jobs;
  // Which jobs write a type module: many small jobs, started after the few package-level ones (clients, package
  // __init__ modules, documents), some of which take long enough on a large API that, started last, they would
  // run on alone after the others are done.
  std::vector<bool> type_module_jobs;
  auto one = [&jobs](auto write) { jobs.push_back(one_file_job(std::move(write))); };

  if (packaged) {
    one([&] { return package::version_module(environment, api.options.package_name, api.options.project_name); });
    one([&]() -> base::Result<base::GeneratedFile> { return package::typing_marker(api.options.package_name); });
  }
  add_type_module_jobs(api, type_graph, plan, environment, jobs, type_module_jobs);

  jobs.emplace_back([&](std::vector<base::GeneratedFile>& out) -> base::Status {
    for (base::GeneratedFile& file :
         package::core_module_files(api.options.package_name, api.options.enum_type, plan.uses_pagination)) {
      out.push_back(std::move(file));
    }
    if (plan.uses_pagination) out.push_back(package::pagination_module_file(api.options.package_name));
    if (plan.uses_form_encoder) out.push_back(package::form_encoder_module_file(api.options.package_name));
    if (plan.uses_parameter_styles) {
      out.push_back(package::parameter_styles_module_file(api.options.package_name));
    }
    if (plan.uses_merged_fields) out.push_back(package::merged_fields_module_file(api.options.package_name));
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile wrapper, clients::write_client_wrapper(environment, api));
    out.push_back(std::move(wrapper));
    return {};
  });
  if (api.environments) {
    one([&] { return clients::write_environment_module(environment, api.options.package_name, *api.environments); });
  }

  for (const std::vector<std::string>* paths : {&api.subclient_paths, &plan.namespace_only_paths}) {
    for (const std::string& path : *paths) {
      one([&] { return sub_package_init_file(environment, api, plan, path); });
    }
  }
  for (const std::string& path : plan.type_only_namespaces) {
    one([&] { return sub_package_init_file(environment, api, plan, path); });
  }

  auto raw_client = [&](const std::string& path, std::span<const ir::Endpoint* const> endpoints) {
    return clients::write_raw_client(environment, api.options.package_name, api.options.client_class_name,
                                     api.options.departures, path, endpoints, plan.type_namespaces, &type_reach);
  };
  if (!plan.root_endpoints.empty()) one([&] { return raw_client("", plan.root_endpoints); });
  // Sub-clients with endpoints, then the namespace-only paths, which have none of their own.
  auto write_clients = [&](const std::string& path, std::vector<const ir::Endpoint*> endpoints) {
    auto shared = std::make_shared<const std::vector<const ir::Endpoint*>>(std::move(endpoints));
    one([&, &path = path, shared] { return raw_client(path, *shared); });
    one([&, &path = path, shared] {
      return clients::write_client(environment, client_context(api, plan, path, type_reach), *shared);
    });
  };
  for (const std::string& path : plan.written_subclient_paths) write_clients(path, written_endpoints_of(api, path));
  for (const std::string& path : plan.namespace_only_paths) write_clients(path, {});

  one([&] {
    const clients::RootClientContext root{.api = &api,
                                 .root_children = plan.root_children,
                                 .root_endpoints = plan.root_endpoints,
                                 .type_namespaces = &plan.type_namespaces,
                                 .type_reach = &type_reach};
    return clients::write_root_client(environment, root);
  });
  if (!api.errors.empty()) {
    jobs.emplace_back([&](std::vector<base::GeneratedFile>& out) -> base::Status {
      TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> errors,
                               package::write_errors(environment, api.options.package_name, api.errors,
                                                     plan.type_namespaces));
      for (base::GeneratedFile& file : errors) out.push_back(std::move(file));
      return {};
    });
  }

  jobs.emplace_back([&](std::vector<base::GeneratedFile>& out) -> base::Status {
    TOLVANE_ASSIGN_OR_RETURN(std::optional<base::GeneratedFile> types_init,
                             root_types_init_file(environment, api, plan));
    if (types_init) out.push_back(std::move(*types_init));
    return {};
  });
  one([&] { return root_init_file(environment, api, plan); });

  jobs.emplace_back([&](std::vector<base::GeneratedFile>& out) -> base::Status {
    TOLVANE_ASSIGN_OR_RETURN(std::optional<base::GeneratedFile> readme, documentation::write_readme(environment, api));
    if (readme) {
      out.push_back(std::move(*readme));
    } else if (packaged) {
      out.push_back({"README.md", ""});
    }
    return {};
  });
  // The reference document describes every endpoint in one file: on a large API the longest job of all.
  const std::size_t reference_job = jobs.size();
  one([&] {
    return documentation::write_reference(environment, api,
                                          clients::reference_order(plan.client_tree, api.subclient_paths),
                                          plan.type_namespaces);
  });
  jobs.emplace_back([&](std::vector<base::GeneratedFile>& out) -> base::Status {
    TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> packaging,
                             package::write_packaging_files(environment, api.options.package_name,
                                                            api.options.project_name, api.options.layout,
                                                            api.options.departures));
    for (base::GeneratedFile& file : packaging) out.push_back(std::move(file));
    return {};
  });
  type_module_jobs.resize(jobs.size());
  // The reference document starts first, so that the other jobs run beside it rather than it on alone after them.
  std::vector<std::size_t> start_order{reference_job};
  start_order.reserve(jobs.size());
  for (const bool type_modules : {false, true}) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (type_module_jobs[i] == type_modules && i != reference_job) start_order.push_back(i);
    }
  }
  TOLVANE_TRY(run_in_order(jobs, start_order, files));
  if (type_reach.used()) add_first_use_module(api, files);
  return {};
}

// Two equal types of one name (an inline schema lowered again inside an error body) give the same module twice;
// it is written once, at its first place. Two different texts for one path would lose the first file, and the
// name refusals turn away every document that would.
void drop_repeated_paths(std::vector<base::GeneratedFile>& files) {
  std::unordered_map<std::string_view, const base::GeneratedFile*> first;
  first.reserve(files.size());
  std::vector<bool> repeated(files.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto [found, added] = first.try_emplace(files[i].path, &files[i]);
    if (added) continue;
    TOLVANE_INVARIANT(found->second->contents == files[i].contents, "emission writes every path once");
    repeated[i] = true;
    any = true;
  }
  if (!any) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) files[kept] = std::move(files[i]);
    ++kept;
  }
  files.resize(kept);
}

}  // namespace

base::Result<std::vector<base::GeneratedFile>> emit_sdk(const ir::LoweredApi& api) {
  TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> files, render_sdk_files(api));
  TOLVANE_TRY(format_sdk_files(api, files));
  return files;
}

base::Result<std::vector<base::GeneratedFile>> render_sdk_files(const ir::LoweredApi& api,
                                                                ir::TypeDefinitionGraph* type_graph) {
  const EmissionPlan plan = plan_emission(api);
  const templating::Environment environment = templating::build_template_environment();

  std::vector<base::GeneratedFile> files;
  TOLVANE_TRY(emit_files(api, type_graph, plan, environment, files));
  drop_repeated_paths(files);
  return files;
}

namespace {

// The formatter sees the packaged paths in both layouts; the flat layout's paths are made after it has chosen.
void use_layout_paths(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  if (api.options.layout != settings::Layout::Flat) return;
  for (base::GeneratedFile& file : files) file.path = package::flat_path(file.path, api.options.package_name);
  drop_repeated_paths(files);
}

// A tab inside a string literal is kept as the escape `\t`: four spaces would change the value it holds.
pyfmt::LiteralTabs literal_tabs(const ir::LoweredApi& api) {
  return base::departs(api.options.departures, base::Departure::kStringLiteralTabsEscaped)
             ? pyfmt::LiteralTabs::kEscaped
             : pyfmt::LiteralTabs::kSpaces;
}

}  // namespace

base::Status format_sdk_files(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  TOLVANE_TRY(
      pyfmt::PythonModules::choose(api.options.package_name, files, literal_tabs(api)).format_in_memory(files));
  use_layout_paths(api, files);
  return {};
}

pyfmt::PythonModules ready_sdk_files_for_writing(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files) {
  pyfmt::PythonModules modules = pyfmt::PythonModules::choose(api.options.package_name, files, literal_tabs(api));
  use_layout_paths(api, files);
  return modules;
}

}  // namespace tolvane::emit
