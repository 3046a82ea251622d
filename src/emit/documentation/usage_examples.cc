// Placeholders until the usage-snippet builder is merged: no endpoint has a snippet, every endpoint may be shown,
// and the client takes no example arguments.
#include "emit/documentation/usage_examples.h"

namespace tolvane::emit::documentation {

std::optional<std::vector<std::string>> readme_snippet(const ir::LoweredApi&, const ir::Endpoint&, bool) {
  return std::nullopt;
}

std::optional<std::vector<std::string>> reference_snippet(const ir::LoweredApi&, const ir::Endpoint&) {
  return std::nullopt;
}

bool snippet_allowed(const ir::Endpoint&) { return true; }

bool path_models_exemplifiable(const ir::LoweredApi&, const ir::Endpoint&) { return true; }

std::vector<std::string> client_placeholder_args(const ir::LoweredApi&) { return {}; }

std::string variable_example_arg(const ir::ClientVariable& variable) {
  return variable.parameter + "=\"" + variable.default_value.value_or("") + "\"";
}

}  // namespace tolvane::emit::documentation
