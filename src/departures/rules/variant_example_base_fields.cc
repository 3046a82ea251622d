// Usage examples that build the variant of a discriminated union whose base fields it inherits: Vorn passes only the
// variant's own fields, tolvane also the required fields of the base. Only the arguments of those calls and the
// imports their values need differ.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/lowered_api.h"
#include "ir/api/lowering.h"
#include "ir/types/discriminated_union.h"

namespace tolvane::departures {

namespace {

// The variant classes whose examples take inherited fields: the first variant of each union (the one examples
// build) when it is no value wrapper and the base requires a field it does not declare again.
std::set<std::string> find_variants_given_base_fields(const DepartureFacts& facts) {
  std::set<std::string> found;
  if (!facts.document) return found;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return found;
  const ir::LoweredApi& api = *lowered;
  const auto visit = [&](const ir::TypeDefinition& definition) {
    const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition);
    if (union_type == nullptr || union_type->variants.empty()) return;
    const ir::DiscriminatedVariant& first = union_type->variants.front();
    if (!first.value_wrapper && !ir::inherited_required_fields(*union_type, first).empty()) {
      found.insert(first.class_name);
    }
  };
  for (const ir::TypeDefinition& definition : api.type_definitions) visit(definition);
  for (const ir::NamespacedType& namespaced : api.namespaced_types) visit(namespaced.definition);
  return found;
}

// In a Python module only an indented import: one of a docstring's example, not of the module.
bool is_example_import_line(std::string_view path, std::string_view line) {
  if (path.ends_with(".py") && indentation_of(line).empty()) return false;
  const std::string_view text = trim_text(line);
  return text.starts_with("import ") || (text.starts_with("from ") && text.find(" import ") != std::string_view::npos);
}

// The lines without the examples' import statements (a parenthesised one with the lines it spans), runs of blank
// lines made one: a value of an inherited field may need an import of its own, which can also bring a blank line.
std::vector<std::string> without_imports(std::string_view path, const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_example_import_line(path, lines[i])) {
      if (trim_text(lines[i]).ends_with("(")) {
        while (i + 1 < lines.size() && trim_text(lines[i]) != ")") ++i;
      }
      continue;
    }
    if (trim_text(lines[i]).empty() && !kept.empty() && trim_text(kept.back()).empty()) continue;
    kept.push_back(lines[i]);
  }
  return kept;
}

// The files that hold usage examples; a type module's class lines are no calls to leave out.
bool holds_usage_examples(std::string_view path) {
  return path == "README.md" || path == "reference.md" || path == "client.py" || path.ends_with("/client.py") ||
         path == "raw_client.py" || path.ends_with("/raw_client.py");
}

}  // namespace

LocateResult locate_variant_example_base_fields(const FileView& view) {
  if (!holds_usage_examples(view.path)) return std::monostate{};
  const std::set<std::string>& variants =
      view.facts.variants_given_base_fields.get([&] { return find_variants_given_base_fields(view.facts); });
  if (variants.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The whole file: a call and its arguments, and the imports, may lie on either side of the window.
  const std::optional<std::string> reference =
      without_call_arguments(without_imports(view.path, view.reference_lines), variants);
  if (!reference || reference != without_call_arguments(without_imports(view.path, view.tolvane_lines), variants)) {
    return std::monostate{};
  }
  return *window;
}

const DepartureRule kUnionVariantExampleBaseFieldsRule{.locate = locate_variant_example_base_fields};

}  // namespace tolvane::departures
