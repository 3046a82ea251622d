// Operations whose own security asks for a scheme other than the client's one, or offers alternatives: the client
// takes every credential some operation asks for (optional where an alternative or an operation can do without it),
// and each such operation sends the credentials of its first alternative the client holds, refusing a call that
// none suits; the reference takes the credentials of one scheme, each required, and sends them with every request.
#include <set>
#include <string>
#include <string_view>

#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/lowered_api.h"

namespace tolvane::departures {

namespace {

bool is_client_wrapper_module(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

bool is_root_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

bool is_raw_client_module(std::string_view path) {
  return path == "raw_client.py" || path.ends_with("/raw_client.py");
}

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

// A line that names one of the credentials: its parameter, its docstring entry, its forwarding or its sending.
bool names_credential(std::string_view line, const std::set<std::string>& names) {
  const std::string_view rest = unindented(line);
  for (const std::string& name : names) {
    if (rest.starts_with(name + ": ") || rest.starts_with(name + " : ") || rest.starts_with(name + "=") ||
        rest.find("self._" + name) != std::string_view::npos || rest.find("self." + name) != std::string_view::npos) {
      return true;
    }
  }
  return false;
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
  if (is_root_client_module(view.path)) return names_credential(tolvane_line, names);
  return true;
}

const DepartureRule kOperationSecurityCredentialsRule{.accept_hunk = accept_operation_security_pair,
                                                      .accept_line = accept_operation_security_line};

}  // namespace tolvane::departures
