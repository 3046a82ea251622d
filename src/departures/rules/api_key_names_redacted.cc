// The runtime hides credentials by what they are: every SDK has core/redaction.py, and the client wrapper declares
// to it the API keys of the document whose names the runtime would not take for a credential's (`X-Passphrase`,
// `appid`), which the reference's runtime logs in clear and lets follow a redirect to another origin.
#include <algorithm>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kDeclarationImport = "from .redaction import declare_credential";
constexpr std::string_view kDeclarationComment =
    "# The API keys of the API's security schemes: never logged, never sent to another origin.";

bool is_wrapper_of_declarations(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

bool accept_declaration_line(const FileView& view, std::string_view tolvane_line) {
  if (!is_wrapper_of_declarations(view.path)) return false;
  const bool declares = std::find(view.tolvane_lines.begin(), view.tolvane_lines.end(), kDeclarationImport) !=
                        view.tolvane_lines.end();
  if (!declares) return false;
  const std::string_view text = trim_text(tolvane_line);
  if (text.empty() || text == kDeclarationImport || text == kDeclarationComment) return true;
  // The formatter writes a name that holds a double quote between single quotes.
  return (tolvane_line.starts_with("declare_credential(\"") && tolvane_line.ends_with("\")")) ||
         (tolvane_line.starts_with("declare_credential('") && tolvane_line.ends_with("')"));
}

// The module where the reference has the SDK's other core modules: the same SDK, without it.
bool accept_redaction_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || (path != "core/redaction.py" && !path.ends_with("/core/redaction.py"))) return false;
  const std::string beside = std::string(path.substr(0, path.size() - std::string_view("redaction.py").size())) +
                             "http_client.py";
  return reference_python_files(facts).contains(beside);
}

}  // namespace

const DepartureRule kApiKeyNamesRedactedRule{.accept_line = accept_declaration_line,
                                             .accept_unpaired_file = accept_redaction_module};

}  // namespace tolvane::departures
