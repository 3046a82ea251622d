// The writer of every type module of one emission: what the modules share (the cycles of the type graph and
// the module of each type name) is worked out once, before the first module is written.
#pragma once

#include <string>

#include "base/result.h"
#include "emit/python/import_set.h"
#include "emit/python/module_location.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/lowered_api.h"
#include "ir/api/type_cycles.h"
#include "ir/api/type_graph.h"

namespace tolvane::emit::types {

class TypeModuleWriter {
 public:
  // Over the root types followed by the namespaced ones. `graph` is the API's type graph when the caller has
  // built it already; without one the writer builds its own.
  TypeModuleWriter(const templating::Environment& environment, const ir::LoweredApi& api,
                   const python::TypeNamespaces& namespaces, ir::TypeDefinitionGraph* graph);

  // The text of the definition's module at its location. Error: Render.
  [[nodiscard]] base::Result<std::string> write(const ir::TypeDefinition& definition,
                                                const python::ModuleLocation& location) const;

 private:
  const templating::Environment& environment_;
  const ir::LoweredApi& api_;
  const python::TypeNamespaces& namespaces_;
  ir::CyclicReferences cyclic_references_;
  ir::CycleInfos cycle_infos_;
  python::TypeModuleNames module_names_;
};

}  // namespace tolvane::emit::types
