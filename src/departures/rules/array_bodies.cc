// A JSON request body that refers to an array schema beside an empty `properties`: the reference generator reads
// the empty `properties` as an object without members and sends `{}` from a method that takes no body argument;
// tolvane's method takes the array as `request` and sends it. The methods, their documentation and the body type's
// module (which only they use) are recognised here against the lowering of the document.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/method_sections.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

const ArrayBodyMethods& methods_of(const DepartureFacts& facts) {
  return facts.array_body_methods.get([&] {
    ArrayBodyMethods found;
    if (!facts.document) return found;
    const ir::LoweredApi* api = lowered_document(facts);
    if (api == nullptr) return found;
    for (const ir::Endpoint& endpoint : api->endpoints) {
      if (!endpoint.body_schema.array_beside_empty_properties) continue;
      found.methods.emplace(endpoint.group_path, endpoint.method_name);
      const auto* named = endpoint.body_type ? endpoint.body_type->get_if<ir::NamedType>() : nullptr;
      if (named == nullptr) continue;
      std::string module = naming::snake_name(named->name);
      for (const ir::TypeDefinition& definition : api->type_definitions) {
        if (ir::type_name_of(definition) == named->name) module = ir::module_name_of(definition);
      }
      found.type_modules.insert(module);
      found.names.insert(named->name);
    }
    return found;
  });
}

}  // namespace

LocateResult locate_array_body_beside_empty_properties(const FileView& view) {
  const ArrayBodyMethods& found = methods_of(view.facts);
  if (found.methods.empty()) return std::monostate{};
  const std::string_view path = view.path;
  bool explained = false;
  if (is_path(path, "client.py") || is_path(path, "raw_client.py")) {
    const std::string group = group_of(path);
    std::set<std::string> names;
    for (const auto& [method_group, method] : found.methods) {
      if (method_group == group) names.insert(method);
    }
    explained = !names.empty() &&
                client_without(view.tolvane_lines, names, {}) == client_without(view.reference_lines, names, {});
  } else if (path.ends_with("__init__.py")) {
    explained = initialiser_without(view.tolvane_lines, found.names) ==
                initialiser_without(view.reference_lines, found.names);
  } else if (path == "reference.md") {
    explained = reference_without(view.tolvane_lines, found.methods) ==
                reference_without(view.reference_lines, found.methods);
  } else if (path == "README.md") {
    explained = calls_any_method(view.tolvane_lines, found.methods) &&
                readme_prose(view.tolvane_lines) == readme_prose(view.reference_lines);
  }
  if (!explained) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

bool accept_array_body_type_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  for (const std::string& module : methods_of(facts).type_modules) {
    if (is_path(path, "types/" + module + ".py")) return true;
  }
  return false;
}

const DepartureRule kArrayBodyBesideEmptyPropertiesRule{
    .locate = locate_array_body_beside_empty_properties,
    .accept_unpaired_file = accept_array_body_type_module};

}  // namespace tolvane::departures
