// The writers behind write_type_module, one per kind of type definition, and what they share.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "emit/python/import_set.h"
#include "emit/python/module_location.h"
#include "emit/templating/template_renderer.h"
#include "emit/type_cycles.h"
#include "emit/type_graph.h"
#include "ir/types/type_definition.h"
#include "settings/setting_words.h"

namespace tolvane::emit {

// Carries what the four module writers share, so that each takes one context and the definition it
// writes. Apart from `extra_fields`, the context only borrows: the environment, location,
// namespaces, name set and cycle info must outlive it. The writers return the module's text or an
// error, and `nodiscard` keeps a caller from dropping either.
struct TypeModuleContext {
  const templating::Environment& environment;
  const python::ModuleLocation& location;
  const python::TypeNamespaces& namespaces;
  settings::ExtraFields extra_fields;
  const TypeNameSet& cyclic_references;
  // A pointer because there may be nothing to point to: `analyze_type_cycles` makes entries only
  // for models and unions whose references touch a cycle.
  const CycleInfo* cycle_info;
};

[[nodiscard]] base::Result<std::string> write_model_module(const TypeModuleContext& context, const ir::Model& model);
// `enum_type` is passed beside the context because only this writer depends on it.
[[nodiscard]] base::Result<std::string> write_enum_module(const TypeModuleContext& context, const ir::Enum& enumeration,
                                                          settings::EnumType enum_type);
[[nodiscard]] base::Result<std::string> write_alias_module(const TypeModuleContext& context, const ir::Alias& alias);
[[nodiscard]] base::Result<std::string> write_union_module(const TypeModuleContext& context,
                                                           const ir::DiscriminatedUnion& union_type);

// The text with its trailing white space removed.
std::string_view trim_end(std::string_view text);

}  // namespace tolvane::emit
