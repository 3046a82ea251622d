// Which discriminated unions' shared fields lie on a reference cycle through the union.
#include "ir/api/union_base_field_cycles.h"

#include <variant>
#include <vector>

#include "ir/api/type_graph.h"
#include "ir/api/type_reference_graph.h"
#include "ir/types/type_names.h"

namespace tolvane::ir {
namespace {

std::vector<DiscriminatedUnion*> unions_with_base_fields(LoweredApi& api) {
  std::vector<DiscriminatedUnion*> unions;
  const auto take = [&](TypeDefinition& definition) {
    auto* union_type = std::get_if<DiscriminatedUnion>(&definition);
    if (union_type != nullptr && !union_type->base_fields.empty()) unions.push_back(union_type);
  };
  for (TypeDefinition& definition : api.type_definitions) take(definition);
  for (NamespacedType& namespaced : api.namespaced_types) take(namespaced.definition);
  return unions;
}

}  // namespace

void count_union_base_fields_in_cycles(LoweredApi& api) {
  const std::vector<DiscriminatedUnion*> unions = unions_with_base_fields(api);
  if (unions.empty()) return;
  // With every shared field counted, a shared field's type shares the union's component exactly when the field
  // lies on a cycle through the union; the shared fields off every cycle add no cycle, so counting only the unions
  // found leaves the components as they are here.
  for (DiscriminatedUnion* union_type : unions) union_type->base_fields_on_cycles = true;
  std::vector<bool> on_cycle(unions.size(), false);
  {
    const std::vector<const TypeDefinition*> definitions = type_definitions_in_order(api);
    const TypeReferenceGraph graph(definitions);
    for (std::size_t i = 0; i < unions.size(); ++i) {
      const NodeId self = *graph.find(unions[i]->type_name);
      std::vector<std::string> names;
      for (const ModelField& field : unions[i]->base_fields) collect_type_names(field.type_ref, names);
      for (const std::string& name : names) {
        const std::optional<NodeId> node = graph.find(name);
        if (node && graph.same_component(*node, self)) on_cycle[i] = true;
      }
    }
  }
  for (std::size_t i = 0; i < unions.size(); ++i) unions[i]->base_fields_on_cycles = on_cycle[i];
}

}  // namespace tolvane::ir
