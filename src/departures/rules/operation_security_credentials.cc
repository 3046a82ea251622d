// Operations whose own security asks for a scheme other than the client's one, or offers alternatives: the client
// takes every credential some operation asks for (optional where an alternative or an operation can do without it),
// and each such operation sends the credentials of its first alternative the client holds, refusing a call that
// none suits; the reference takes the credentials of one scheme, each required, and sends them with every request.
#include <set>
#include <string>
#include <string_view>

#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/lowered_api.h"

namespace tolvane::departures {

namespace {

bool is_client_wrapper_module(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

bool is_root_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

std::string_view unindented(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// The credential parameters this departure changes or adds; empty when the document has no such operation.
std::set<std::string> security_credential_names(const DepartureFacts& facts) {
  std::set<std::string> names;
  const ir::LoweredApi* api = lowered_document(facts);
  if (api == nullptr) return names;
  for (const ir::SchemeCredential& scheme : api->scheme_credentials) {
    names.insert(scheme.parameters.begin(), scheme.parameters.end());
  }
  for (const ir::AuthParam& credential : api->operation_credentials) names.insert(credential.parameter);
  names.insert(api->optional_credentials.begin(), api->optional_credentials.end());
  return names;
}

// A line that names one of the credentials: its parameter, its docstring entry, its forwarding, its getter or its
// guarded sending.
bool names_credential(std::string_view line, const std::set<std::string>& names) {
  const std::string_view rest = unindented(line);
  for (const std::string& name : names) {
    if (rest.starts_with(name + ": ") || rest.starts_with(name + " : ") || rest.starts_with(name + "=") ||
        rest.starts_with(name + " = ") || rest.starts_with("if " + name + " is not None") ||
        rest.find("self._" + name) != std::string_view::npos || rest.find("self." + name) != std::string_view::npos ||
        rest.find("_get_" + name + "(") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// The lines of the wrapper's `security_headers` and of a guarded credential's sending that name no credential.
bool is_security_headers_text(std::string_view line) {
  static const std::set<std::string_view> kLines = {
      "",
      "\"\"\"",
      "else:",
      "held: typing.Dict[str, typing.Dict[str, typing.Optional[str]]] = {}",
      "for alternative in alternatives:",
      "if all(scheme in held for scheme in alternative):",
      "headers: typing.Dict[str, typing.Optional[str]] = {}",
      "for scheme in alternative:",
      "headers.update(held[scheme])",
      "return headers",
      "return {\"Authorization\": None}",
      "return {}",
      "}",
      "The credential headers an operation sends besides the client's own: those of the first of its security",
      "requirements (each the names of the schemes it needs together) whose credentials the client holds. When it",
      "holds none, the call goes out without them (the server answers; `request_options` may add them), and",
      "without the client's own token where the operation asks for another Authorization.",
  };
  const std::string_view rest = unindented(line);
  return kLines.contains(rest) || rest.starts_with("def security_headers(self, *alternatives") ||
         rest.starts_with("held[") || rest.starts_with("if any(scheme in (") ||
         rest.starts_with("headers[\"Authorization\"] = ") || rest.starts_with("\"Authorization\": ");
}

}  // namespace

// A credential required in the reference and optional here, in the constructors, their docstrings and the
// guarded sending of the client wrapper.
bool accept_operation_security_pair(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line) {
  if (!is_client_wrapper_module(view.path) && !is_root_client_module(view.path)) return false;
  const std::set<std::string> names = security_credential_names(view.facts);
  return !names.empty() && names_credential(reference_line, names) && names_credential(tolvane_line, names);
}

// The lines only tolvane writes: the operation's `**self._client_wrapper.security_headers(...)` entry (with the
// `headers={` and `},` around it where the operation sends no other header), and in the wrapper and the root
// clients the operation credentials, their getters, the guards of optional credentials and `security_headers`.
bool accept_operation_security_line(const FileView& view, std::string_view tolvane_line) {
  const std::string_view rest = unindented(tolvane_line);
  if (is_raw_client_module(view.path)) {
    if (rest.starts_with("**self._client_wrapper.security_headers(")) return true;
    if (rest != "headers={" && rest != "},") return false;
    for (const std::string& line : view.tolvane_lines) {
      if (unindented(line).starts_with("**self._client_wrapper.security_headers(")) return true;
    }
    return false;
  }
  if (!is_client_wrapper_module(view.path) && !is_root_client_module(view.path)) return false;
  const std::set<std::string> names = security_credential_names(view.facts);
  if (names.empty()) return false;
  return names_credential(tolvane_line, names) ||
         (is_client_wrapper_module(view.path) && is_security_headers_text(tolvane_line));
}

const DepartureRule kOperationSecurityCredentialsRule{.accept_hunk = accept_operation_security_pair,
                                                      .accept_line = accept_operation_security_line};

}  // namespace tolvane::departures
