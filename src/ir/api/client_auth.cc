// The credential parameters a scheme takes.
#include "ir/api/client_auth.h"

namespace tolvane::ir {

// The pointers lead into `auth`, so they hold only while it lives and keeps the same alternative.
std::vector<const AuthParam*> credential_params(const ClientAuth& auth) {
  if (const auto* key = std::get_if<HeaderKeyAuth>(&auth)) return {&key->credential};
  if (const auto* bearer = std::get_if<BearerAuth>(&auth)) return {&bearer->token};
  if (const auto* basic = std::get_if<BasicAuth>(&auth)) return {&basic->username, &basic->password};
  return {};
}

bool credentials_required(const ClientAuth& auth) {
  return std::visit(
      [](const auto& scheme) {
        // NoAuth has no `required` member; this compile-time test sends it to the false branch,
        // where reading the member would not compile.
        if constexpr (requires { scheme.required; }) {
          return scheme.required;
        } else {
          return false;
        }
      },
      auth);
}

}  // namespace tolvane::ir
