// The module of one generated type under a types/ package: a pydantic model, a string enum or literal alias, a
// type alias, or a discriminated union with its variant classes.
#pragma once

#include <string>

#include "base/departure_options.h"
#include "base/result.h"
#include "emit/python/import_set.h"
#include "emit/python/module_location.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/type_cycles.h"
#include "ir/api/type_graph.h"
#include "ir/types/type_definition.h"
#include "settings/setting_words.h"

namespace tolvane::emit::types {

// The module text before formatting. `cyclic_references` is the type's entry of ir::compute_cyclic_references (empty
// when it has none) and `cycle_info` its entry of ir::analyze_type_cycles (null when it has none). `module_names`, when
// given, lists the module names of the emission's types; `departures` what this generation departs in. Error: Render.
[[nodiscard]] base::Result<std::string> write_type_module(const templating::Environment& environment,
                                                          const ir::TypeDefinition& definition,
                                                          const python::ModuleLocation& location,
                                                          const python::TypeNamespaces& namespaces,
                                                          settings::EnumType enum_type,
                                                          settings::ExtraFields extra_fields,
                                                          const ir::TypeNameSet& cyclic_references,
                                                          const ir::CycleInfo* cycle_info,
                                                          const python::TypeModuleNames* module_names = nullptr,
                                                          const base::DepartureOptions& departures = {});

}  // namespace tolvane::emit::types
