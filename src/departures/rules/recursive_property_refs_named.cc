// References into components' properties that come back to themselves: the reference refuses the document, as the
// copies it would write have no end; tolvane writes each place on the cycle as a component of its own, named after
// the place (`ServerConfig` for Server's property `config`), whose module only tolvane's tree holds.
#include <set>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "naming/identifiers.h"
#include "openapi/passes/name_recursive_property_refs.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

bool accept_place_component_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.substr(0, slash + 1).ends_with("/types/")) return false;
  const std::set<std::string>& modules = facts.place_component_modules.get([&] {
    std::set<std::string> found;
    if (!facts.document) return found;
    for (const std::string& key : openapi::components_named_after_places(*facts.document)) {
      found.insert(naming::snake_name(openapi::schema_ref_type_name(openapi::component_schema_ref(key))));
    }
    return found;
  });
  const std::string_view module = path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
  return modules.contains(std::string(module));
}

}  // namespace

const DepartureRule kRecursivePropertyRefsNamedRule{.accept_unpaired_file = accept_place_component_module};

}  // namespace tolvane::departures
