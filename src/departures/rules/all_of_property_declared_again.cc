// A property that a later inline part of an allOf declares again, with inline types that meet the earlier
// declaration's under the one model's name: the reference writes the types of the first declaration for both,
// tolvane those of the later one, which serves alone. The modules that differ are those of the types the
// reference wrote only once and of the types that hold them, and the earlier declaration's own types, which
// only the reference writes.
#include <cctype>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "ir/api/lowering.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

// The replaced names of the document lowered as the reference lowers it, without the departures.
DeclaredAgainModules declared_again_modules(const DepartureFacts& facts) {
  DeclaredAgainModules found;
  if (!facts.document) return found;
  auto options = ir::build_lowering_options(
      {.package_name = "parity", .project_name = "parity", .client_class_name = "ParityClient"},
      facts.document->info.title);
  if (!options.ok()) return found;
  options->departures.vorn_strict = true;
  const ir::LoweredApi lowered = ir::lower_document(*facts.document, *options);
  for (const std::string& name : lowered.replaced_operation_type_names) {
    std::size_t parent = 0;
    for (std::size_t i = 1; i <= name.size(); ++i) {
      if (i < name.size() && std::isupper(static_cast<unsigned char>(name[i])) == 0) continue;
      found.modules.insert(naming::snake_name(std::string_view(name).substr(0, i)));
      if (i < name.size()) parent = i;
    }
    if (parent > 0) found.prefixes.insert(naming::snake_name(std::string_view(name).substr(0, parent)) + "_");
  }
  return found;
}

// The module name of a type module (`.../types/<module>.py`); none for another file.
std::optional<std::string_view> type_module(std::string_view path) {
  if (!path.ends_with(".py")) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.substr(0, slash + 1).ends_with("/types/")) return std::nullopt;
  return path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
}

bool in_declared_again(const DepartureFacts& facts, std::string_view path, bool holders) {
  const std::optional<std::string_view> module = type_module(path);
  if (!module) return false;
  const DeclaredAgainModules& found =
      facts.all_of_property_declared_again.get([&] { return declared_again_modules(facts); });
  if (holders && found.modules.contains(std::string(*module))) return true;
  for (const std::string& prefix : found.prefixes) {
    if (module->starts_with(prefix)) return true;
  }
  return false;
}

bool accept_declared_again_hunk(const FileView& view, std::string_view, std::string_view) {
  return in_declared_again(view.facts, view.path, true);
}

// The types of the earlier declaration that the later one has not: only the reference writes them.
bool accept_declared_again_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  return !only_in_tolvane && in_declared_again(facts, path, false);
}

}  // namespace

const DepartureRule kAllOfPropertyDeclaredAgainRule{.accept_hunk = accept_declared_again_hunk,
                                                     .accept_unpaired_file = accept_declared_again_module};

}  // namespace tolvane::departures
