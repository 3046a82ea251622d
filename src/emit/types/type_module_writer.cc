// Each module looks up its own type's entries in what was worked out once for all of them.
#include "emit/types/type_module_writer.h"

#include <optional>

#include "emit/types/type_module.h"
#include "platform/invariant.h"

namespace tolvane::emit::types {

// Produces the text of type modules one at a time from data that all of them share. The
// constructor settles the graph and the table of module names; `write` then has the cycles
// analyzed on the first call and looks up its definition by type name. `own_graph_` is declared
// before `graph_`, so it already exists when the initializer of `graph_` fills it for a null
// `graph`.
TypeModuleWriter::TypeModuleWriter(const templating::Environment& environment, const ir::LoweredApi& api,
                                   const python::TypeNamespaces& namespaces, ir::TypeDefinitionGraph* graph)
    : environment_(environment),
      api_(api),
      namespaces_(namespaces),
      graph_(graph != nullptr ? graph : &own_graph_.emplace(api)) {
  TOLVANE_INVARIANT(graph_->definitions == ir::type_definitions_in_order(api),
                    "the type graph given to emission is the graph of the API it emits");
  module_names_.reserve(graph_->definitions.size());
  for (const ir::TypeDefinition* definition : graph_->definitions) {
    module_names_.emplace(ir::type_name_of(*definition), ir::module_name_of(*definition));
  }
}

void TypeModuleWriter::analyze_cycles() const {
  // A thread that arrives during the analysis blocks here until both results are stored. Later
  // calls only read them, which is why the lookups in `write` take no lock.
  std::call_once(cycles_analyzed_, [this] {
    cyclic_references_ = ir::compute_cyclic_references(graph_->definitions, graph_->graph);
    cycle_infos_ = ir::analyze_type_cycles(graph_->definitions, graph_->graph);
  });
}

base::Result<std::string> TypeModuleWriter::write(const ir::TypeDefinition& definition,
                                                  const python::ModuleLocation& location) const {
  static const ir::TypeNameSet kNone;
  analyze_cycles();
  const std::string& name = ir::type_name_of(definition);
  const auto references = cyclic_references_.find(name);
  const auto info = cycle_infos_.find(name);
  // A type found in neither map is written with the empty set and a null cycle info.
  return write_type_module(environment_, definition, location, namespaces_, api_.options.enum_type,
                                  api_.options.extra_fields,
                                  references == cyclic_references_.end() ? kNone : references->second,
                                  info == cycle_infos_.end() ? nullptr : &info->second, &module_names_,
                                  api_.options.departures);
}

}  // namespace tolvane::emit::types
