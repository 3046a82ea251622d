// A type module that tolvane writes as a list where Vorn writes a model of an array's properties.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool header_line(std::string_view line) {
  return line.empty() || line.starts_with("#") || line.starts_with("import ") || line.starts_with("from ");
}

// The name of the one alias `N = typing.List[...]` of a module that holds only comments, imports and it.
std::optional<std::string> lone_list_alias(const std::vector<std::string>& lines) {
  std::optional<std::string> name;
  for (const std::string& line : lines) {
    if (header_line(line)) continue;
    const std::size_t equals = line.find(" = typing.List[");
    if (name || equals == std::string::npos || equals == 0 || line.starts_with(" ") || !line.ends_with("]")) {
      return std::nullopt;
    }
    name = line.substr(0, equals);
  }
  return name;
}

// Whether the module holds only comments, imports and the one model class `class N(UniversalBaseModel):`.
bool lone_model(const std::vector<std::string>& lines, std::string_view name) {
  const std::string model_line = "class " + std::string(name) + "(UniversalBaseModel):";
  bool in_class = false;
  for (const std::string& line : lines) {
    if (in_class && (line.empty() || line.starts_with(" "))) continue;
    if (header_line(line)) continue;
    if (in_class || line != model_line) return false;
    in_class = true;
  }
  return in_class;
}

}  // namespace

LocateResult locate_items_over_array_properties(const FileView& view) {
  if (view.path.find("/types/") == std::string::npos || !view.path.ends_with(".py")) return std::monostate{};
  const std::optional<std::string> alias = lone_list_alias(view.tolvane_lines);
  if (!alias || !lone_model(view.reference_lines, *alias)) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kItemsOverArrayPropertiesRule{.locate = locate_items_over_array_properties};

}  // namespace tolvane::departures
