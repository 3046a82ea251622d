// The writer of every type module of one emission: what the modules share (the cycles of the type graph and
// the module of each type name) is worked out once. The cycles are worked out when the first module is written:
// on a large API they take a while, and meanwhile the other files of the SDK are being written on other threads.
#pragma once

#include <mutex>
#include <optional>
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
  // built it already; without one the writer builds its own. A given graph must outlive the writer, and nothing
  // else may use it while modules are written: the cycles' analysis keeps its answers in it.
  TypeModuleWriter(const templating::Environment& environment, const ir::LoweredApi& api,
                   const python::TypeNamespaces& namespaces, ir::TypeDefinitionGraph* graph);

  // The text of the definition's module at its location. Error: Render. Modules may be written on several
  // threads at once.
  [[nodiscard]] base::Result<std::string> write(const ir::TypeDefinition& definition,
                                                const python::ModuleLocation& location) const;

 private:
  // Once, by whichever module is written first; the others wait for it.
  void analyze_cycles() const;

  const templating::Environment& environment_;
  const ir::LoweredApi& api_;
  const python::TypeNamespaces& namespaces_;
  std::optional<ir::TypeDefinitionGraph> own_graph_;
  ir::TypeDefinitionGraph* graph_;
  mutable std::once_flag cycles_analyzed_;
  mutable ir::CyclicReferences cyclic_references_;
  mutable ir::CycleInfos cycle_infos_;
  python::TypeModuleNames module_names_;
};

}  // namespace tolvane::emit::types
