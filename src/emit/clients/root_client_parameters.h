// The texts of the root client's class that depend on the API's credentials, client headers, client variables and
// environments: docstring entries, constructor parameters, example arguments, checks, the base URL computation
// and the arguments passed on to the client wrapper. Each is one slot of the root client template; the texts are
// the same in the synchronous and the asynchronous class.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"
#include "ir/api/environments.h"

namespace tolvane::emit {

// Each member is named after its template slot and is empty when nothing contributes to it.
struct RootParameterFragments {
  // Credentials.
  std::string ctor_param;
  std::string doc_param;
  std::string wrapper_arg;  // without a final line feed
  std::string example_line;
  std::string auth_check;
  // Client variables, then the client headers that take a parameter before the transport settings.
  std::string client_param_doc;
  std::string client_param_ctor;
  std::string client_param_example;
  std::string client_example_imports;
  std::string client_param_wrapper;
  // Headers sent with their declared value unless given, which come after the transport settings.
  std::string tr_doc;
  std::string tr_ctor;
  std::string tr_wrapper;
  // The base URL, the environment and the server variables.
  std::string base_url_doc;
  std::string env_doc;
  std::string server_variable_doc;
  std::string base_url_ctor;
  std::string server_variable_init;
  std::string wrapper_location;
  std::string example_base_url;
};

// Document texts are escaped for where they land: Python strings, the class docstring, the format call of the base
// URL (whose server variables need not be Python names, and whose stray braces stay text).
RootParameterFragments root_parameter_fragments(const ir::ClientAuth& auth,
                                                std::span<const ir::ClientHeader> headers,
                                                std::span<const ir::ClientVariable> variables,
                                                const std::optional<ir::Environments>& environments);

}  // namespace tolvane::emit
