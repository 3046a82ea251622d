// src/<package>/client.py: the synchronous and asynchronous root clients, the type-checking imports of the
// top-level sub-clients, and the module-level helpers that build the default HTTP client and the base URL.
#pragma once

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/clients/client_contexts.h"
#include "emit/templating/template_renderer.h"

namespace tolvane::emit::clients {

// Error: Render, labelled "client.py".
[[nodiscard]] base::Result<base::GeneratedFile> write_root_client(const templating::Environment& environment,
                                                                  const RootClientContext& context);

}  // namespace tolvane::emit::clients
