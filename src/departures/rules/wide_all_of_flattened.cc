// The rule of models whose allOf has too many parts for bases: the reference writes a class with every part as a
// base, tolvane one class that holds the parts' fields.
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/lowered_api.h"

namespace tolvane::departures {

namespace {

// "module.py|ClassName" of every model flattened for its width.
std::set<std::string> wide_all_of_models(const DepartureFacts& facts) {
  std::set<std::string> found;
  if (!facts.document) return found;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return found;
  const auto add = [&](const ir::TypeDefinition& definition) {
    const auto* model = std::get_if<ir::Model>(&definition);
    if (model != nullptr && model->wide_all_of_flattened) found.insert(model->module_name + ".py|" + model->type_name);
  };
  for (const ir::TypeDefinition& definition : lowered->type_definitions) add(definition);
  for (const ir::NamespacedType& namespaced : lowered->namespaced_types) add(namespaced.definition);
  return found;
}

// The number of bases of the reference's `class Name(` as the formatter writes a long list, one base a line.
std::size_t reference_bases(const std::vector<std::string>& lines, std::string_view class_name) {
  const std::string opening = "class " + std::string(class_name) + "(";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != opening) continue;
    std::size_t count = 0;
    for (std::size_t k = i + 1; k < lines.size() && lines[k] != "):"; ++k) ++count;
    return count;
  }
  return 0;
}

// Whether every line of the window is an import, blank, indented (in a class body or a base list) or opens or
// closes the class: a module statement of any other kind is no part of a class's bases or fields.
bool only_imports_and_the_class(const std::vector<std::string>& lines, std::size_t start, std::size_t end,
                                std::string_view class_name) {
  const std::string opening = "class " + std::string(class_name) + "(";
  for (std::size_t i = start; i < end; ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line.starts_with(" ") || line.starts_with("import ") || line.starts_with("from ") ||
        line.starts_with(opening) || line == "):") {
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

// The type module of a flattened model, where the reference's class takes more bases than a class may have.
LocateResult locate_wide_all_of_flattened(const FileView& view) {
  const std::set<std::string>& models =
      view.facts.wide_all_of_models.get([&] { return wide_all_of_models(view.facts); });
  for (const std::string& entry : models) {
    const std::size_t bar = entry.find('|');
    const std::string module_file = "/" + entry.substr(0, bar);
    const std::string_view class_name = std::string_view(entry).substr(bar + 1);
    if (!view.path.ends_with(module_file) || view.path.find("/types/") == std::string::npos) continue;
    const std::string ours = "class " + std::string(class_name) + "(UniversalBaseModel):";
    bool written_alone = false;
    for (const std::string& line : view.tolvane_lines) written_alone = written_alone || line == ours;
    if (!written_alone || reference_bases(view.reference_lines, class_name) <= 32) continue;
    const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
    if (window && only_imports_and_the_class(view.reference_lines, window->reference_start, window->reference_end,
                                             class_name) &&
        only_imports_and_the_class(view.tolvane_lines, window->tolvane_start, window->tolvane_end, class_name)) {
      return *window;
    }
  }
  return std::monostate{};
}

const DepartureRule kWideAllOfFlattenedRule{.locate = locate_wide_all_of_flattened};

}  // namespace tolvane::departures
