// Discriminated unions whose shared fields lead back to the union: tolvane counts those fields in the reference
// cycles, so the union's module, the modules on its cycle and those that reach it import late and resolve forward
// references where the reference imports every name at the top. The window is the whole module of each such type.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/type_graph.h"
#include "ir/api/type_reference_graph.h"
#include "ir/api/union_base_field_cycles.h"

namespace tolvane::departures {

namespace {

std::set<std::string> changed_cycle_modules(const DepartureFacts& facts) {
  std::set<std::string> modules;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return modules;
  ir::LoweredApi counted = *lowered;
  ir::count_union_base_fields_in_cycles(counted);
  const std::vector<const ir::TypeDefinition*> before_definitions = ir::type_definitions_in_order(*lowered);
  const std::vector<const ir::TypeDefinition*> after_definitions = ir::type_definitions_in_order(counted);
  bool any = false;
  for (const ir::TypeDefinition* definition : after_definitions) {
    const auto* union_type = std::get_if<ir::DiscriminatedUnion>(definition);
    if (union_type != nullptr && union_type->base_fields_on_cycles) {
      modules.insert(union_type->module_name);
      any = true;
    }
  }
  if (!any) return modules;
  const ir::TypeReferenceGraph before(before_definitions);
  const ir::TypeReferenceGraph after(after_definitions);
  for (const ir::TypeDefinition* definition : after_definitions) {
    const std::string& name = ir::type_name_of(*definition);
    const std::optional<ir::NodeId> old_node = before.find(name);
    const std::optional<ir::NodeId> new_node = after.find(name);
    if (!old_node || !new_node) continue;
    if (before.cyclic(*old_node) != after.cyclic(*new_node) ||
        before.reaches_cyclic(*old_node) != after.reaches_cyclic(*new_node) ||
        before.reaches_cyclic_model(*old_node) != after.reaches_cyclic_model(*new_node) ||
        (after.cyclic(*new_node) && before.component_members(*old_node).size() !=
                                        after.component_members(*new_node).size())) {
      modules.insert(ir::module_name_of(*definition));
    }
  }
  return modules;
}

LocateResult locate_union_base_field_cycle_module(const FileView& view) {
  const std::string_view path = view.path;
  if (!path.ends_with(".py") || path.find("types/") == std::string_view::npos) return std::monostate{};
  const std::size_t slash = path.rfind('/');
  const std::string_view stem = path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
  const std::set<std::string>& modules =
      view.facts.union_base_field_cycle_modules.get([&] { return changed_cycle_modules(view.facts); });
  if (!modules.contains(std::string(stem))) return std::monostate{};
  return LineWindow{0, view.reference_lines.size(), 0, view.tolvane_lines.size()};
}

}  // namespace

const DepartureRule kUnionBaseFieldsOnCyclesRule{.locate = locate_union_base_field_cycle_module};

}  // namespace tolvane::departures
