// The import block of one generated module: recorded while the module's text is built, rendered last.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "emit/python/module_location.h"

namespace tolvane::emit::python {

// Type name to the sub-package path whose types/ holds it; types not listed (or listed with an empty path) live
// in the root types/.
using TypeNamespaces = std::map<std::string, std::string, std::less<>>;

// Type name to module name, taken once per emission from the lowered types: a type is referred to from modules
// written on every thread, and converting its name there again costs far more than looking it up.
using TypeModuleNames = std::unordered_map<std::string_view, std::string_view>;

// Orders (module, name) keys as a pair of texts does, and compares them with a pair of views, so looking a key up
// builds no texts.
struct ImportKeyLess {
  using is_transparent = void;
  using View = std::pair<std::string_view, std::string_view>;
  static View view(const std::pair<std::string, std::string>& key) { return {key.first, key.second}; }
  static View view(const View& key) { return key; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return view(a) < view(b);
  }
};

// A late import of a generated type: the line written, and the name it binds, so that ordering the lines by name
// needs no reading of the line. Imports compare by their lines' bytes.
struct DeferredImport {
  std::string line;  // "from {module} import {name}"
  std::string name;
  friend bool operator<(const DeferredImport& a, const DeferredImport& b) { return a.line < b.line; }
};

// A name imported from a generated module when the module that names it first uses it.
struct FirstUseImport {
  std::string local;   // the name bound: the imported name or its alias
  std::string module;  // relative, as an import line writes it
  std::string name;
};

class ImportSet {
 public:
  // The namespaces are shared by every module of one emission, so they are referred to, not copied: the map
  // must outlive the import set. Without a map, every type lives in the root types/.
  explicit ImportSet(ModuleLocation location, const TypeNamespaces* namespaces = nullptr)
      : location_(std::move(location)), core_prefix_(relative_prefix(location_) + "core."), namespaces_(namespaces) {}
  ImportSet(ModuleLocation location, const TypeNamespaces& namespaces) : ImportSet(std::move(location), &namespaces) {}
  ImportSet(ModuleLocation, TypeNamespaces&&) = delete;

  const ModuleLocation& location() const { return location_; }

  // "import {module}"; a module recorded before keeps its alias.
  void import_module(std::string_view module);
  // "import {module} as {alias}", replacing any earlier alias or its absence.
  void import_module_as(std::string_view module, std::string_view alias);
  // "from {module} import {name}".
  void import_from(std::string_view module, std::string_view name);
  // `import_from` of the core module `module` (such as "api_error") relative to this module's location.
  void import_from_core(std::string_view module, std::string_view name);
  // `import_from` of a generated module of the SDK (a type's or an error class's): what a client module may import
  // on first use instead (`import_generated_on_first_use`).
  void import_generated(std::string_view module, std::string_view name);
  // The local name of an imported name: its alias, or the name. Records nothing.
  std::string imported_name(std::string_view module, std::string_view name) const;

  // The module to import a generated type from.
  std::string type_module_path(std::string_view type_name) const;
  // Records what it takes to use a generated type here and returns the name to write: a deferred type is
  // written by its own name and gets a late import line (none for the module's own type); any other type gets a
  // from-import and is written by its alias when it has one.
  std::string import_type(std::string_view type_name);

  // The module names of generated types, known beforehand; types not listed get theirs converted. The table must
  // outlive the import set.
  void set_module_names(const TypeModuleNames* names) { module_names_ = names; }
  // The module name of the type this file defines; set by the model writers.
  void set_own_module(std::string module) { own_module_ = std::move(module); }
  // The types whose imports must be deferred because of import cycles.
  void set_deferred_types(std::set<std::string, std::less<>> names) { deferred_types_ = std::move(names); }
  bool is_deferred(std::string_view type_name) const { return deferred_types_.contains(type_name); }
  // Deferred types whose import lines are for type checkers only: their modules cannot be imported late.
  void set_checking_only_types(std::set<std::string, std::less<>> names) { checking_only_types_ = std::move(names); }
  // A local name for (module, name), used by the import line and every later reference.
  void set_alias(std::string module, std::string name, std::string alias);
  void set_aliases(const std::map<std::pair<std::string, std::string>, std::string>& aliases) {
    aliases_ = {aliases.begin(), aliases.end()};
  }
  // The generated modules are left out of `render` and imported by name on first use (`first_use_imports`), so
  // that importing this module loads none of them; their import lines stand for type checkers only
  // (`render_first_use_imports`).
  void import_generated_on_first_use() { first_use_ = true; }
  bool imports_generated_on_first_use() const { return first_use_; }
  // The names of the generated types imported by `import_type` at the module's top (deferred ones not among them).
  const std::set<std::string, std::less<>>& imported_type_names() const { return imported_type_names_; }
  // Each name imported from a generated module: the local name, the module and the imported name, in the order of
  // `render_first_use_imports`.
  std::vector<FirstUseImport> first_use_imports() const;
  // The import lines of the generated modules, as `render` writes them.
  std::string render_first_use_imports() const;

  // The module needs the standard JSON module as `_json`.
  void use_json() { uses_json_ = true; }
  // The module imports the standard JSON module under its own name without using it (as a form body's method
  // does); the import is left out when an argument of one of the module's methods is named json, which would
  // redefine the unused name.
  void import_unused_json() { unused_json_ = true; }
  void note_json_argument() { json_argument_ = true; }

  // The deferred import lines in the order first recorded, and the deferred imports in the byte order of their lines.
  const std::vector<std::string>& deferred_lines() const { return deferred_lines_; }
  const std::set<DeferredImport>& deferred_seen() const { return deferred_seen_; }
  // The imports of the checking-only types, in the byte order of their lines.
  const std::set<DeferredImport>& checking_only_seen() const { return checking_only_seen_; }
  const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& from_imports() const {
    return from_imports_;
  }

  // The import block without the deferred lines: standard-library imports, a blank line, the others; plain
  // imports before from-imports in each group, modules in natural order; no final line feed; empty when nothing
  // was recorded. The generated modules are left out once they are imported on first use.
  std::string render() const;

 private:
  std::string type_module_name(std::string_view type_name) const;
  // `render` of the modules `keep` accepts.
  template <class Keep>
  std::string render_modules(bool with_plain, Keep keep) const;

  ModuleLocation location_;
  std::string core_prefix_;  // the relative module path of core/, ending in "."
  const TypeNamespaces* namespaces_;
  const TypeModuleNames* module_names_ = nullptr;
  std::string own_module_;
  std::set<std::string, std::less<>> deferred_types_;
  std::vector<std::string> deferred_lines_;
  std::set<DeferredImport> deferred_seen_;
  std::set<std::string, std::less<>> checking_only_types_;
  std::set<DeferredImport> checking_only_seen_;
  std::map<std::string, std::optional<std::string>, std::less<>> imports_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> from_imports_;
  std::map<std::pair<std::string, std::string>, std::string, ImportKeyLess> aliases_;
  std::set<std::string, std::less<>> generated_modules_;
  std::set<std::string, std::less<>> imported_type_names_;
  bool first_use_ = false;
  bool uses_json_ = false;
  bool unused_json_ = false;
  bool json_argument_ = false;
};

// Whether a module is one of the standard-library modules generated code imports (by its first component);
// relative modules never are.
bool is_stdlib_module(std::string_view module);

}  // namespace tolvane::emit::python
