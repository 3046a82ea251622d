// A component schema that is only a `$ref` to another whose key gives the same type name (`date_range` to
// `dateRange`): the reference writes, in the one module of the name, whichever comes last, which for the `$ref`
// is an alias of the type to itself (`DateRange = DateRange`) that cannot be imported; tolvane writes the type.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// `Name = Name` at the top level of a module.
bool aliases_itself(std::string_view line) {
  const std::size_t equals = line.find(" = ");
  if (equals == std::string_view::npos || line.starts_with(" ")) return false;
  const std::string_view name = line.substr(0, equals);
  return is_identifier(name) && line.substr(equals + 3) == name;
}

}  // namespace

LocateResult locate_component_alias_one_type(const FileView& view) {
  if (!view.path.ends_with(".py") || view.path.find("/types/") == std::string_view::npos) return std::monostate{};
  bool alias = false;
  for (const std::string& line : view.reference_lines) alias = alias || aliases_itself(line);
  if (!alias) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace tolvane::departures
