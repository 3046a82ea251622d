// The writers behind write_type_module, one per kind of type definition, and what they share.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "base/result.h"
#include "emit/python/code_printer.h"
#include "emit/python/import_set.h"
#include "emit/python/module_location.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/type_cycles.h"
#include "ir/api/type_graph.h"
#include "ir/types/type_definition.h"
#include "settings/setting_words.h"

namespace tolvane::emit::types {

struct TypeModuleContext {
  const templating::Environment& environment;
  const python::ModuleLocation& location;
  const python::TypeNamespaces& namespaces;
  settings::ExtraFields extra_fields;
  const ir::TypeNameSet& cyclic_references;
  const ir::CycleInfo* cycle_info;
  const python::TypeModuleNames* module_names;
  base::DepartureOptions departures;
};

[[nodiscard]] base::Result<std::string> write_model_module(const TypeModuleContext& context, const ir::Model& model);
[[nodiscard]] base::Result<std::string> write_enum_module(const TypeModuleContext& context, const ir::Enum& enumeration,
                                                          settings::EnumType enum_type);
[[nodiscard]] base::Result<std::string> write_alias_module(const TypeModuleContext& context, const ir::Alias& alias);
[[nodiscard]] base::Result<std::string> write_union_module(const TypeModuleContext& context,
                                                           const ir::DiscriminatedUnion& union_type);

// Imports a type named Config under a name made of its module path: a class body that reads it beside pydantic's
// inner class Config would see that class instead.
void register_config_alias(python::ImportSet& imports, const python::TypeNamespaces& namespaces);
// The aliases of the cycle that a model or union module imports for type checkers only (none without one).
ir::TypeNameSet checking_only_types(const ir::CycleInfo* info);
// Whether a cycle name is an alias given to update_forward_refs by value: it needs no import of its own beyond the
// one for type checkers that a field mentioning it records.
bool resolved_by_value(const ir::CycleInfo* info, const std::string& name);
// The head of a module written by hand rather than from a template: the generated header, the future import that
// lets annotations name types of the cycle, and the import block.
void print_module_head(const python::ImportSet& imports, python::CodePrinter& p);
// `if typing.TYPE_CHECKING:` with the lines of the given imports, after a blank line; nothing without any.
void print_type_checking_block(const std::set<python::DeferredImport>& imports, python::CodePrinter& p);
// A class line and its rendered body (whole lines).
void print_class(std::string_view name, std::string_view bases, std::string_view body, python::CodePrinter& p);
// The update_forward_refs call of a class: each cycle name given its value, the name or the value of an alias
// that is imported for type checkers only, written with the module's imports.
std::string update_forward_refs_call(const std::string& class_name, const std::vector<std::string>& names,
                                     const ir::CycleInfo* info, python::ImportSet& imports);

}  // namespace tolvane::emit::types
