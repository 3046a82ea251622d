// The package __init__.py files: the lazy-import module shape and the names each package exports.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "emit/templating/template_renderer.h"

namespace tolvane::emit::package {

// An exported name and the relative module it is imported from (".pet").
struct LazyEntry {
  std::string name;
  std::string module;
};

// The names a type definition exports (its type name, then for a discriminated union its variants' class
// names) and the module of the definition.
struct ExportedType {
  std::vector<std::string> names;
  std::string module;
};

// "    from {module} import {names sorted by bytes, joined by ", "}\n", or "" without names.
std::string type_checking_line(std::string_view module, std::vector<std::string> names);

// The lazy-import module: header, the TYPE_CHECKING imports, the map of exported names to modules, the
// module-level __getattr__ and __dir__, and __all__. Entries are sorted by name, then module; names by bytes;
// nothing is deduplicated. Error: Render for "__init__.py".
[[nodiscard]] base::Result<std::string> render_lazy_init(const templating::Environment& environment,
                                                        std::string_view type_checking, std::vector<LazyEntry> entries,
                                                        std::vector<std::string> all_names);

// types/__init__.py of the root: the lowered API's types followed by the definitions of the empty namespace.
[[nodiscard]] base::Result<std::string> render_root_types_init(const templating::Environment& environment,
                                                              const std::vector<ExportedType>& types);

// <path>/types/__init__.py of a namespace with types.
[[nodiscard]] base::Result<std::string> render_namespace_types_init(const templating::Environment& environment,
                                                                   const std::vector<ExportedType>& types);

// A child package of a sub-package and the names its namespace's types export.
struct ChildTypes {
  std::string segment;
  std::vector<std::string> names;
};

// <path>/__init__.py: the package's own namespace types, its children (last path segments) and the types of its
// direct children. Four line feeds when all three are empty.
[[nodiscard]] base::Result<std::string> render_sub_package_init(const templating::Environment& environment,
                                                               const std::vector<std::string>& own_names,
                                                               const std::vector<std::string>& children,
                                                               const std::vector<ChildTypes>& child_types);

// A first-level namespace that holds types (a path without "/") and its types' exported names.
struct NamespaceTypes {
  std::string path;
  std::vector<std::string> names;
};

struct RootInitInputs {
  // The exported names of the lowered API's types, then of the empty namespace's definitions.
  std::vector<std::string> root_type_names;
  std::vector<std::string> error_class_names;
  // The written first-level sub-client packages and namespace directories, then the type-only namespaces
  // without "/".
  std::vector<std::string> top_level_names;
  std::string client_class_name;
  std::optional<std::string> environment_class_name;
  std::vector<NamespaceTypes> namespace_types;
  bool packaged = true;
};

// The root package's __init__.py.
[[nodiscard]] base::Result<std::string> render_root_init(const templating::Environment& environment,
                                                        const RootInitInputs& inputs);

}  // namespace tolvane::emit::package
