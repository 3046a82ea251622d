// Discriminated unions whose shared fields lead back to the union: tolvane counts those fields in the reference
// cycles, so the union's module, the modules on its cycle and those that reach it import late and resolve forward
// references where the reference imports every name at the top. The window is the whole module of each such type.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

bool name_char(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `"Name"` written as `Name`: a forward reference in quotes reads as the name the reference imports at the top.
std::string unquoted_names(std::string_view line) {
  std::string text;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"') {
      std::size_t end = at + 1;
      while (end < line.size() && name_char(line[end])) ++end;
      if (end > at + 1 && end < line.size() && line[end] == '"' && !(line[at + 1] >= '0' && line[at + 1] <= '9')) {
        text.append(line.substr(at + 1, end - at - 1));
        at = end;
        continue;
      }
    }
    text += line[at];
  }
  return text;
}

// A module's text with where each name is imported set aside: the imported (module, name) pairs as a set, and
// every other line in order, forward references unquoted, without the forward-reference updates, the type-checking
// guard, postponed annotations and blank lines.
struct ModuleText {
  std::set<std::pair<std::string, std::string>> imported;
  std::vector<std::string> lines;
};

ModuleText module_text(const std::vector<std::string>& lines) {
  ModuleText result;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    std::string_view line = lines[at];
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) continue;
    const std::string_view text = line.substr(indent);
    if (text == "if typing.TYPE_CHECKING:" || text == "from __future__ import annotations") continue;
    if (text.starts_with("update_forward_refs(")) {
      while (!lines[at].ends_with(")") && at + 1 < lines.size()) ++at;
      continue;
    }
    if (text.starts_with("from ") && text.find(" import ") != std::string_view::npos) {
      std::string statement(text);
      while (statement.ends_with("(") || (statement.find('(') != std::string::npos && !statement.ends_with(")"))) {
        if (at + 1 >= lines.size()) break;
        ++at;
        const std::size_t start = lines[at].find_first_not_of(' ');
        if (start != std::string::npos) statement += lines[at].substr(start);
      }
      const std::size_t import_at = statement.find(" import ");
      const std::string module = statement.substr(5, import_at - 5);
      std::string names = statement.substr(import_at + 8);
      std::erase(names, '(');
      std::erase(names, ')');
      std::size_t start = 0;
      while (start <= names.size()) {
        const std::size_t comma = std::min(names.find(',', start), names.size());
        std::string name = names.substr(start, comma - start);
        std::erase(name, ' ');
        if (!name.empty() && name != "update_forward_refs") result.imported.emplace(module, name);
        start = comma + 1;
      }
      continue;
    }
    result.lines.push_back(unquoted_names(line));
  }
  return result;
}

bool same_but_for_late_imports(const FileView& view) {
  const ModuleText reference = module_text(view.reference_lines);
  const ModuleText tolvane = module_text(view.tolvane_lines);
  return reference.imported == tolvane.imported && reference.lines == tolvane.lines;
}

// A type module of a type whose cycles changed, that reads as the reference's once its late and type-checking
// imports are put back at the top and its forward references are unquoted and no longer updated.
LocateResult locate_union_base_field_cycle_module(const FileView& view) {
  const std::string_view path = view.path;
  if (!path.ends_with(".py") || path.find("types/") == std::string_view::npos) return std::monostate{};
  const std::size_t slash = path.rfind('/');
  const std::string_view stem = path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
  const std::set<std::string>& modules =
      view.facts.union_base_field_cycle_modules.get([&] { return changed_cycle_modules(view.facts); });
  if (!modules.contains(std::string(stem)) || !same_but_for_late_imports(view)) return std::monostate{};
  return LineWindow{0, view.reference_lines.size(), 0, view.tolvane_lines.size()};
}

}  // namespace

const DepartureRule kUnionBaseFieldsOnCyclesRule{.locate = locate_union_base_field_cycle_module};

}  // namespace tolvane::departures
