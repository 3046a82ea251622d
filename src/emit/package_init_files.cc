// The package __init__.py files of one SDK, filled from the lowered API.
#include "emit/package_init_files.h"

#include "emit/package/exported_names.h"
#include "emit/package/package_paths.h"

namespace tolvane::emit {
namespace {

// Collects from the lowered API and the emission plan what each __init__.py exports, and passes it
// to the render functions in the package namespace. The file functions share one path: gather the
// inputs, render, return the error if that fails, otherwise pair the text with its place under
// src/<package>/. The root __init__.py imports from the types/__init__.py built here, so the two
// gather the same definitions with the same filter and have to change together.
std::vector<std::string> names_of(const std::vector<const ir::NamespacedType*>& types) {
  std::vector<std::string> names;
  for (const ir::NamespacedType* type : types) {
    for (std::string& name : package::exported_names(type->definition)) names.push_back(std::move(name));
  }
  return names;
}

package::ExportedType exported(const ir::TypeDefinition& definition) {
  return {package::exported_names(definition), ir::module_name_of(definition)};
}

}  // namespace

base::Result<base::GeneratedFile> namespace_types_init_file(const templating::Environment& environment,
                                                            const ir::LoweredApi& api, const EmissionPlan& plan,
                                                            const std::string& path) {
  std::vector<package::ExportedType> types;
  for (const ir::NamespacedType* type : namespace_types(plan, path)) types.push_back(exported(type->definition));
  TOLVANE_ASSIGN_OR_RETURN(std::string text, package::render_namespace_types_init(environment, types));
  return base::GeneratedFile{package::source_path(api.options.package_name, path + "/types/__init__.py"),
                             std::move(text)};
}

base::Result<base::GeneratedFile> sub_package_init_file(const templating::Environment& environment,
                                                        const ir::LoweredApi& api, const EmissionPlan& plan,
                                                        const std::string& path) {
  const std::vector<std::string>& child_paths = clients::children_of(plan.client_tree, path);
  std::vector<std::string> children;
  std::vector<package::ChildTypes> child_types;
  // A child is listed whether or not it has types; one with types also has their names exported
  // here. Types of deeper namespaces are not gathered.
  for (const std::string& child : child_paths) {
    children.push_back(clients::last_segment(child));
    const std::vector<const ir::NamespacedType*>& types = namespace_types(plan, child);
    if (!types.empty()) child_types.push_back({clients::last_segment(child), names_of(types)});
  }
  TOLVANE_ASSIGN_OR_RETURN(
      std::string text,
      package::render_sub_package_init(environment, names_of(namespace_types(plan, path)), children, child_types));
  return base::GeneratedFile{package::source_path(api.options.package_name, path + "/__init__.py"), std::move(text)};
}

base::Result<std::optional<base::GeneratedFile>> root_types_init_file(const templating::Environment& environment,
                                                                      const ir::LoweredApi& api,
                                                                      const EmissionPlan& plan) {
  std::vector<package::ExportedType> types;
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    // The test is on the type name, so leaving out a discriminated union leaves out its variants'
    // class names too.
    if (!api.unexported_type_names.contains(ir::type_name_of(definition))) types.push_back(exported(definition));
  }
  // Added last, so when a name is shared with a type above, render_root_types_init picks the
  // module of the empty namespace's definition.
  for (const ir::NamespacedType* type : namespace_types(plan, "")) types.push_back(exported(type->definition));
  // An empty optional means no file. In that case root_init_inputs finds no root type names
  // either, so the root imports nothing from .types.
  if (types.empty()) return std::optional<base::GeneratedFile>();
  TOLVANE_ASSIGN_OR_RETURN(std::string text, package::render_root_types_init(environment, types));
  return std::optional<base::GeneratedFile>(
      base::GeneratedFile{package::source_path(api.options.package_name, "types/__init__.py"), text});
}

package::RootInitInputs root_init_inputs(const ir::LoweredApi& api, const EmissionPlan& plan) {
  package::RootInitInputs inputs;
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    // A name kept here but dropped in root_types_init_file would be imported from .types without
    // being exported there.
    if (api.unexported_type_names.contains(ir::type_name_of(definition))) continue;
    for (std::string& name : package::exported_names(definition)) inputs.root_type_names.push_back(std::move(name));
  }
  // The returned vector lives for the whole loop, so its strings can be moved out instead of
  // copied.
  for (std::string& name : names_of(namespace_types(plan, ""))) inputs.root_type_names.push_back(std::move(name));
  for (const ir::ErrorClass& error : api.errors) inputs.error_class_names.push_back(error.class_name);
  inputs.top_level_names = plan.root_children;
  for (const std::string& path : plan.type_only_namespaces) {
    // A path with a slash lies below a first-level namespace and is not bound in the root.
    if (path.find('/') == std::string::npos) inputs.top_level_names.push_back(path);
  }
  inputs.client_class_name = api.options.client_class_name;
  if (api.environments) inputs.environment_class_name = api.environments->class_name;
  for (const auto& [path, types] : plan.types_by_namespace) {
    // The empty path is skipped because its names already went into root_type_names. Of "", pets
    // and pets/toys, only pets is taken.
    if (!path.empty() && path.find('/') == std::string::npos) inputs.namespace_types.push_back({path, names_of(types)});
  }
  // Decides whether the root exports __version__ from .version.
  inputs.packaged = api.options.layout == settings::Layout::Packaged;
  return inputs;
}

base::Result<base::GeneratedFile> root_init_file(const templating::Environment& environment,
                                                 const ir::LoweredApi& api, const EmissionPlan& plan) {
  TOLVANE_ASSIGN_OR_RETURN(std::string text, package::render_root_init(environment, root_init_inputs(api, plan)));
  return base::GeneratedFile{package::source_path(api.options.package_name, "__init__.py"), std::move(text)};
}

}  // namespace tolvane::emit
