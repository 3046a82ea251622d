// Stand-ins for pieces that parallel branches deliver; removed when those branches are merged.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ir/api/client_auth.h"
#include "ir/api/client_variable.h"
#include "naming/ascii.h"
#include "naming/python_literal.h"

namespace tolvane::emit {

namespace examples {

// Writes sample Python keyword arguments, `name="value"`, for a client variable and for the
// credentials of an auth scheme. A variable with a default shows it, escaped for the string;
// otherwise the value is a placeholder built from the parameter, so `region` gives
// `region="YOUR_REGION"`.
inline std::string variable_example_arg(const ir::ClientVariable& variable) {
  return variable.parameter + "=\"" +
         (variable.default_value ? naming::escape_python_string(*variable.default_value)
                                 : "YOUR_" + naming::ascii_upper(variable.parameter)) +
         "\"";
}

inline std::vector<std::string> auth_example_args(const ir::ClientAuth& auth) {
  std::vector<std::string> names;
  // The auth value holds one alternative at a time, so at most one of these tests assigns `names`.
  // Any other alternative leaves it empty, and no arguments come out.
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) names = {key->credential.parameter};
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) names = {bearer->token.parameter};
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) names = {basic->username.parameter, basic->password.parameter};
  std::vector<std::string> args;
  for (const std::string& name : names) args.push_back(name + "=\"YOUR_" + naming::ascii_upper(name) + "\"");
  return args;
}

}  // namespace examples
}  // namespace tolvane::emit

