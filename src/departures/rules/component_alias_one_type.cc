// A component schema that is only a `$ref` to another whose key gives the same type name (`date_range` to
// `dateRange`): the reference writes, in the one module of the name, whichever comes last, which for the `$ref`
// is an alias of the type to itself (`DateRange = DateRange`) that cannot be imported; tolvane writes the type.
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// The name of `Name = Name` at the top level of a module, or none.
std::optional<std::string_view> self_alias_name(std::string_view line) {
  const std::size_t equals = line.find(" = ");
  if (equals == std::string_view::npos || line.starts_with(" ")) return std::nullopt;
  const std::string_view name = line.substr(0, equals);
  if (!is_identifier(name) || line.substr(equals + 3) != name) return std::nullopt;
  return name;
}

bool alias_line_is_import_or_comment(std::string_view line) {
  return line.starts_with("import ") || line.starts_with("from ") || line.starts_with("#");
}

bool alias_line_names_identifier(std::string_view line, std::string_view name) {
  const auto is_word = [](char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || !is_word(line[at - 1])) && (end == line.size() || !is_word(line[end]))) return true;
  }
  return false;
}

// A top-level line of the type written in the alias's place: its imports, its class (indented lines are its body)
// and what names it after the class (`update_forward_refs(Name)`).
bool belongs_to_the_type(std::string_view line, std::string_view name) {
  if (line.empty() || line.starts_with(" ") || alias_line_is_import_or_comment(line) || line.starts_with("@")) return true;
  return alias_line_names_identifier(line, name);
}

}  // namespace

LocateResult locate_component_alias_one_type(const FileView& view) {
  if (!view.path.ends_with(".py") || view.path.find("/types/") == std::string_view::npos) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The reference's side holds the alias to itself and nothing but imports around it.
  std::optional<std::string_view> name;
  for (std::size_t i = window->reference_start; i < window->reference_end; ++i) {
    const std::string& line = view.reference_lines[i];
    if (const std::optional<std::string_view> alias = self_alias_name(line); alias && !name) {
      name = alias;
    } else if (!line.empty() && !alias_line_is_import_or_comment(line)) {
      return std::monostate{};
    }
  }
  if (!name) return std::monostate{};
  // Tolvane's side defines that one type in its place.
  bool defined = false;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    if (!belongs_to_the_type(line, *name)) return std::monostate{};
    defined = defined || line.starts_with("class " + std::string(*name) + "(");
  }
  if (!defined) return std::monostate{};
  return *window;
}

const DepartureRule kComponentAliasOneTypeRule{.locate = locate_component_alias_one_type};

}  // namespace tolvane::departures
