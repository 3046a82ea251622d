// The client variables of a document.
#include "ir/api/client_variables.h"

#include <string>
#include <string_view>
#include <variant>

#include "openapi/query/path_item_operations.h"
#include "naming/identifiers.h"

namespace tolvane::ir {

namespace {

bool has_variable(const std::vector<ClientVariable>& variables, std::string_view name) {
  for (const ClientVariable& variable : variables) {
    if (variable.name == name) return true;
  }
  return false;
}

// The default of a placeholder from the mapping form of the object's parameters, when a string.
std::optional<std::string> placeholder_default(const openapi::BasePath& base_path, std::string_view name) {
  const auto* object = std::get_if<1>(&base_path);
  // A base path given as plain text has no parameters, so its placeholders get no default.
  if (object == nullptr || !object->parameters) return std::nullopt;
  const auto* by_name = std::get_if<0>(&*object->parameters);
  if (by_name == nullptr) return std::nullopt;
  const auto* entry = by_name->get(name);
  if (entry == nullptr || !entry->default_value || !entry->default_value->is_text()) return std::nullopt;
  return entry->default_value->as_text();
}

// Adds one variable per distinct name, in text order: "/{team}/{zone}/{team}" gives team and zone.
void add_base_path_placeholders(const openapi::BasePath& base_path, std::vector<ClientVariable>& variables) {
  const std::string_view text =
      std::holds_alternative<std::string>(base_path) ? std::get<0>(base_path) : std::get<1>(base_path).path;
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find('{', from);
    if (open == std::string_view::npos) return;
    const std::size_t close = text.find('}', open);
    // An opening brace that is never closed ends the scan; the variables found before it stay.
    if (close == std::string_view::npos) return;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // Moves on before the test below can continue; otherwise "{}" or a repeated name would be
    // found again without end.
    from = close + 1;
    if (name.empty() || has_variable(variables, name)) continue;
    variables.push_back(
        ClientVariable{std::string(name), naming::snake_identifier(name), placeholder_default(base_path, name)});
  }
}

}  // namespace

// Base-path placeholders go in first, so a path parameter of the same name is ignored and the
// placeholder keeps its default.
std::vector<ClientVariable> collect_client_variables(const openapi::OpenApi& document) {
  std::vector<ClientVariable> variables;
  if (const auto& base_path = document.base_path.pick()) add_base_path_placeholders(*base_path, variables);
  const auto& sdk_variables = document.sdk_variables.pick();
  // Without declared SDK variables no mark on a parameter can match, so the walk over the
  // operations is left out.
  if (!sdk_variables) return variables;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const openapi::Parameter& parameter : operation->parameters) {
        if (parameter.location != openapi::ParameterLocation::Path) continue;
        const std::optional<std::string>& marked = parameter.sdk_variable.pick();
        // The mark must name a declared SDK variable, but duplicates are found by the parameter's
        // own name, which is the placeholder to fill. Many operations may thus repeat one
        // parameter and yield one variable.
        if (!marked || !sdk_variables->contains(*marked) || has_variable(variables, parameter.name)) continue;
        // The two names may differ: a parameter "team_id" marked "team" fills "{team_id}" from a
        // constructor parameter made from "team".
        variables.push_back(ClientVariable{parameter.name, naming::snake_identifier(*marked), std::nullopt});
      }
    }
  }
  return variables;
}

}  // namespace tolvane::ir
