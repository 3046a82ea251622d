// A property that is an allOf of annotations and one inline oneOf or anyOf: Vorn writes its type module as an
// empty model, tolvane as the alias of the composition's union.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/types/annotated_composition.h"
#include "naming/words.h"
#include "openapi/query/schema_places.h"

namespace tolvane::departures {

namespace {

bool header_line(std::string_view line) {
  return line.empty() || line.starts_with("#") || line.starts_with("import ") || line.starts_with("from ");
}

// The name of the one class of a module that holds only comments, imports and `class N(UniversalBaseModel):`
// with its configuration and no field.
std::optional<std::string> empty_model(const std::vector<std::string>& lines) {
  std::optional<std::string> name;
  for (const std::string& line : lines) {
    if (name) {
      if (line.empty()) continue;
      const std::string_view trimmed = trim_text(line);
      // A field would be `name: type` at the class's own indent.
      if (!line.starts_with(" ")) return std::nullopt;
      if (line.starts_with("    ") && !line.starts_with("     ") && trimmed.find(": ") != std::string_view::npos &&
          !trimmed.starts_with("model_config:")) {
        return std::nullopt;
      }
      continue;
    }
    if (header_line(line)) continue;
    constexpr std::string_view kClass = "class ";
    constexpr std::string_view kBase = "(UniversalBaseModel):";
    if (!line.starts_with(kClass) || !line.ends_with(kBase)) return std::nullopt;
    name = line.substr(kClass.size(), line.size() - kClass.size() - kBase.size());
  }
  return name;
}

// Whether the module holds only comments, imports and the one alias `N = ...` (its continuation lines indented
// or closing it).
bool lone_alias(const std::vector<std::string>& lines, const std::string& name) {
  bool defined = false;
  for (const std::string& line : lines) {
    if (header_line(line)) continue;
    if (!defined && line.starts_with(name + " = ")) {
      defined = true;
      continue;
    }
    if (!defined || !(line.starts_with(" ") || line == "]")) return false;
  }
  return defined;
}

// The Pascal-cased names of the document's properties of that shape: a type name made for one ends in it.
const std::set<std::string>& annotated_composition_names(const DepartureFacts& facts) {
  return facts.annotated_composition_properties.get([&] {
    std::set<std::string> names;
    if (!facts.document) return names;
    openapi::walk_every_schema(*facts.document, [&](const openapi::Schema& schema, const openapi::SchemaEdge& edge) {
      if (edge.kind == openapi::SchemaEdgeKind::Property && ir::annotated_composition(schema)) {
        names.insert(naming::pascal_case(edge.property));
      }
    });
    return names;
  });
}

}  // namespace

LocateResult locate_annotated_composition_property(const FileView& view) {
  if (view.path.find("types/") == std::string::npos || !view.path.ends_with(".py")) return std::monostate{};
  const std::optional<std::string> model = empty_model(view.reference_lines);
  if (!model || !lone_alias(view.tolvane_lines, *model)) return std::monostate{};
  bool named = false;
  for (const std::string& property : annotated_composition_names(view.facts)) {
    named = named || (!property.empty() && model->ends_with(property));
  }
  if (!named) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kAnnotatedCompositionPropertyRule{.locate = locate_annotated_composition_property};

}  // namespace tolvane::departures
