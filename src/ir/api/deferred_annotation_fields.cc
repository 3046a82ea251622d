// Fields of the models whose modules defer their annotations.
#include "ir/api/deferred_annotation_fields.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "ir/api/hidden_name_escapes.h"

namespace tolvane::ir {

namespace {

// Per component of the reference graph, whether a cycle can be reached from it (itself included). A component's
// successors have smaller numbers, so one pass in number order sees them first.
std::vector<bool> components_reaching_a_cycle(const TypeReferenceGraph& graph) {
  std::vector<bool> reaching(graph.component_count(), false);
  for (std::size_t number = 0; number < reaching.size(); ++number) {
    bool reaches = false;
    for (const NodeId node : graph.members_of_component(number)) reaches = reaches || graph.cyclic(node);
    for (const std::size_t successor : graph.successors_of_component(number)) reaches = reaches || reaching[successor];
    reaching[number] = reaches;
  }
  return reaching;
}

void escape(TypeDefinition& definition, const TypeReferenceGraph& graph,
            const std::vector<bool>& reaching) {
  auto* model = std::get_if<Model>(&definition);
  if (model == nullptr) return;
  const std::optional<NodeId> node = graph.find(model->type_name);
  if (!node || graph.component(*node) >= reaching.size() || !reaching[graph.component(*node)]) return;
  escape_fields_read_after_the_body(*model);
}

}  // namespace

void escape_deferred_annotation_fields(LoweredApi& api, const TypeDefinitionGraph& types) {
  const std::vector<bool> reaching = components_reaching_a_cycle(types.graph);
  for (TypeDefinition& definition : api.type_definitions) escape(definition, types.graph, reaching);
  for (NamespacedType& type : api.namespaced_types) escape(type.definition, types.graph, reaching);
}

}  // namespace tolvane::ir
