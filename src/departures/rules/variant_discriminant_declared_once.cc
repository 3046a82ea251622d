// A union variant whose component is extended by another variant: Vorn writes, after the union's literal of the
// discriminant, the component's own declaration of it under the same field name, which replaces the literal in the
// class; tolvane leaves that second declaration out. Only the lines of that one field statement differ.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

// The field a class-body line `    name: ...` annotates, or empty.
std::string_view annotated_field(std::string_view line) {
  if (!line.starts_with("    ") || line.starts_with("     ")) return {};
  const std::string_view rest = line.substr(4);
  const std::size_t colon = rest.find(": ");
  if (colon == std::string_view::npos) return {};
  const std::string_view name = rest.substr(0, colon);
  return is_identifier(name) ? name : std::string_view{};
}

}  // namespace

LocateResult locate_variant_discriminant_declared_once(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window || window->tolvane_start != window->tolvane_end ||
      window->reference_start == window->reference_end) {
    return std::monostate{};
  }
  // The reference's extra lines are one field statement of the class body: its first line annotates a field, the
  // rest continue it (more deeply indented, or its closing parenthesis).
  const std::string_view field = annotated_field(view.reference_lines[window->reference_start]);
  if (field.empty()) return std::monostate{};
  for (std::size_t i = window->reference_start + 1; i < window->reference_end; ++i) {
    const std::string_view line = view.reference_lines[i];
    if (!line.starts_with("        ") && line != "    )") return std::monostate{};
  }
  // Earlier in the same class the field is the discriminant's literal.
  for (std::size_t i = window->reference_start; i-- > 0;) {
    const std::string_view line = view.reference_lines[i];
    if (line.starts_with("class ")) return std::monostate{};
    if (annotated_field(line) == field) {
      return trim_text(line).find("typing.Literal[") != std::string_view::npos ? LocateResult{*window}
                                                                                : LocateResult{std::monostate{}};
    }
  }
  return std::monostate{};
}

const DepartureRule kVariantDiscriminantDeclaredOnceRule{.locate = locate_variant_discriminant_declared_once};

}  // namespace tolvane::departures
