// A referenced file's schema that a local pointer of its own file names (`#/components/schemas/ResponseItem` in
// msearch.yaml) where another file's schema already holds that component name: tolvane writes it as a type of its
// own, the name followed by 2 (`ResponseItem2`), where the reference reads both pointers as the one schema of the
// name.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

// The type and module names of the components whose key is another key followed by digits, each to that key's.
std::map<std::string, std::string> find_apart_names(const DepartureFacts& facts) {
  std::map<std::string, std::string> names;
  if (!facts.document) return names;
  const auto& schemas = facts.document->components.schemas;
  for (const auto& [key, schema] : schemas) {
    std::string_view stem = key;
    while (!stem.empty() && naming::is_digit(stem.back())) stem.remove_suffix(1);
    if (stem.size() == key.size() || stem.empty() || !schemas.contains(std::string(stem))) continue;
    const std::string ours = openapi::schema_ref_type_name(openapi::component_schema_ref(key));
    const std::string theirs = openapi::schema_ref_type_name(openapi::component_schema_ref(stem));
    names.emplace(ours, theirs);
    names.emplace(naming::snake_name(ours), naming::snake_name(theirs));
  }
  return names;
}

const std::map<std::string, std::string>& apart_names(const DepartureFacts& facts) {
  return facts.file_schemas_named_apart.get([&] { return find_apart_names(facts); });
}

}  // namespace

LocateResult locate_file_schemas_named_apart(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const std::map<std::string, std::string>& names = apart_names(view.facts);
  if (names.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // Each of tolvane's lines is the reference's next one once the names are written as the reference writes them,
  // or a line of its own that names the schema named apart (its import, its export).
  std::size_t next = window->reference_start;
  bool named = false;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    std::string theirs;
    for (const std::string_view token : split_identifier_tokens(line)) {
      const auto found = names.find(std::string(token));
      theirs += found == names.end() ? std::string(token) : found->second;
    }
    const bool names_one = theirs != line;
    named = named || names_one;
    if (next < window->reference_end && theirs == view.reference_lines[next]) {
      ++next;
    } else if (!names_one) {
      return std::monostate{};
    }
  }
  if (!named || next != window->reference_end) return std::monostate{};
  return *window;
}

bool accept_file_schema_named_apart_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.substr(0, slash + 1).ends_with("/types/")) return false;
  const std::string module(path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size()));
  return apart_names(facts).contains(module);
}

const DepartureRule kFileSchemasNamedApartRule{.locate = locate_file_schemas_named_apart, .accept_unpaired_file = accept_file_schema_named_apart_module};

}  // namespace tolvane::departures
