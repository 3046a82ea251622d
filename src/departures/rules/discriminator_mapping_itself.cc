// A discriminator without oneOf or anyOf that maps a value to the schema itself: Vorn makes that value's variant a
// wrapper holding the union in a required `value`, where tolvane makes it the schema's own object with the tag
// fixed. Only the bodies of those variant classes, the updates of their forward references and the imports differ,
// and, in usage examples, the arguments those classes are built with.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "naming/words.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

bool is_import_line(std::string_view line) {
  const std::string_view trimmed = trim_text(line);
  return trimmed.starts_with("from ") || trimmed.starts_with("import ");
}

// The class a top-level `class Name(` line defines, or empty.
std::string_view class_name_of(std::string_view line) {
  if (!line.starts_with("class ")) return {};
  const std::string_view rest = line.substr(6);
  const std::size_t open = rest.find('(');
  return open == std::string_view::npos ? std::string_view{} : rest.substr(0, open);
}

// The union a module assigns at top level (`Name = typing_extensions.Annotated[...]`, or `Name = Variant` for one
// variant), or none.
std::optional<std::string> assigned_union(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty() || line.starts_with(" ")) continue;
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    if (is_identifier(name) && name.find('_') == std::string::npos) return name;
  }
  return std::nullopt;
}

// Vorn's variants that wrap the module's own union: the first line of their body is `value: "Union"`.
std::set<std::string> wrappers_of_own_union(const std::vector<std::string>& lines, const std::string& union_name) {
  std::set<std::string> found;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string_view name = class_name_of(lines[i]);
    if (name.empty() || !name.starts_with(union_name + "_")) continue;
    const std::string_view field = lines[i + 1];
    if (field == "    value: \"" + union_name + "\"" || field == "    value: " + union_name) {
      found.emplace(name);
    }
  }
  return found;
}

// The module without its imports, the bodies of the given classes and the updates of their forward references.
std::vector<std::string> without_variant_bodies(const std::vector<std::string>& lines,
                                                const std::set<std::string>& variants) {
  std::vector<std::string> out;
  bool in_variant = false;
  for (const std::string& line : lines) {
    if (is_import_line(line)) continue;
    if (!line.empty() && !line.starts_with(" ")) in_variant = false;
    if (in_variant) continue;
    const std::string_view name = class_name_of(line);
    if (!name.empty() && variants.contains(std::string(name))) in_variant = true;
    bool updates_variant = false;
    for (const std::string& variant : variants) {
      updates_variant = updates_variant || line.starts_with("update_forward_refs(" + variant + ",") ||
                        line.starts_with("update_forward_refs(" + variant + ")");
    }
    if (!updates_variant) out.push_back(line);
  }
  // A body's trailing blank lines fall away with it; the class lines keep their order.
  std::vector<std::string> compact;
  for (std::string& line : out) {
    if (line.empty() && !compact.empty() && compact.back().empty()) continue;
    compact.push_back(std::move(line));
  }
  return compact;
}

// From the document: each component whose discriminator, without oneOf or anyOf, maps a value to the component.
std::set<std::string> find_variants_of_schema_itself(const DepartureFacts& facts) {
  std::set<std::string> found;
  if (!facts.document) return found;
  for (const auto& [key, schema] : facts.document->components.schemas) {
    if (!schema.discriminator || schema.one_of || schema.any_of) continue;
    const std::string type_name = naming::pascal_case(key);
    for (const auto& [value, reference] : schema.discriminator->mapping) {
      if (openapi::schema_ref_type_name(reference) == type_name) {
        found.insert(type_name + "_" + naming::pascal_case_alnum(value));
      }
    }
  }
  return found;
}

}  // namespace

LocateResult locate_discriminator_mapping_itself(const FileView& view) {
  const std::set<std::string>& variants =
      view.facts.variants_of_schema_itself.get([&] { return find_variants_of_schema_itself(view.facts); });
  if (variants.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The whole file: a class line and the body it heads, or a call and its arguments, may lie on either side of the
  // window.
  const std::optional<std::string> union_name =
      view.path.ends_with(".py") ? assigned_union(view.reference_lines) : std::nullopt;
  if (union_name) {
    const std::set<std::string> wrappers = wrappers_of_own_union(view.reference_lines, *union_name);
    if (!wrappers.empty() && wrappers_of_own_union(view.tolvane_lines, *union_name).empty() &&
        without_variant_bodies(view.reference_lines, wrappers) ==
            without_variant_bodies(view.tolvane_lines, wrappers)) {
      return *window;
    }
  }
  // A usage example builds such a variant: Vorn with the wrapped value, tolvane with the fields it has.
  const std::optional<std::string> reference = without_call_arguments(view.reference_lines, variants);
  if (reference && reference == without_call_arguments(view.tolvane_lines, variants)) return *window;
  return std::monostate{};
}

const DepartureRule kDiscriminatorMappingItselfRule{.locate = locate_discriminator_mapping_itself};

}  // namespace tolvane::departures
