// One endpoint as a method of a client class, synchronous or asynchronous: the endpoint's signature and docstring,
// and a body that forwards every argument to the raw client and unwraps what it returns.
#pragma once

#include <string>

#include "emit/clients/client_contexts.h"
#include "emit/python/import_set.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// From the `def` line at 4 spaces to the last body line, without a final line feed; records its imports.
std::string render_client_method(const ClientContext& context, const ir::Endpoint& endpoint, bool is_async,
                                 python::ImportSet& imports);

}  // namespace tolvane::emit::clients
