// src/<package>/<path>/client.py: the synchronous and asynchronous client of one sub-client package, holding its
// raw client, one method per endpoint and a lazily created client per child package.
#pragma once

#include <span>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/clients/client_contexts.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// Error: Render, labelled with the class name or the sub-client path.
[[nodiscard]] base::Result<base::GeneratedFile> write_client(const templating::Environment& environment,
                                                             const ClientContext& context,
                                                             std::span<const ir::Endpoint* const> endpoints);

}  // namespace tolvane::emit::clients
