// The values of the root client template that depend on the API's credentials, client headers, client variables
// and environments: docstring entries, constructor parameters, example arguments, checks, the base URL computation
// and the arguments passed on to the client wrapper. They are the same in the synchronous and the asynchronous
// class.
#pragma once

#include <optional>
#include <span>

#include "base/departure_options.h"
#include "emit/templating/template_value.h"
#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"
#include "ir/api/environments.h"

namespace tolvane::emit::clients {

// Document texts are escaped for where they land: Python strings, the class docstring, the format call of the base
// URL (whose server variables need not be Python names, and whose stray braces stay text).
templating::ValueMap root_parameter_values(const ir::ClientAuth& auth, std::span<const ir::ClientHeader> headers,
                                           std::span<const ir::ClientVariable> variables,
                                           const std::optional<ir::Environments>& environments,
                                           const base::DepartureOptions& departures,
                                           std::span<const ir::AuthParam> operation_credentials = {});

}  // namespace tolvane::emit::clients
