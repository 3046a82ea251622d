// README.md: one endpoint of the API serves as the example of every section (usage, async client, exception
// handling, raw responses, retries, timeouts), with environment, streaming and pagination sections when the API
// has them.
#pragma once

#include <optional>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::documentation {

// None when no endpoint can serve as the example, or when its usage snippets cannot be written. Error: Render.
[[nodiscard]] base::Result<std::optional<base::GeneratedFile>> write_readme(const templating::Environment& environment,
                                                                          const ir::LoweredApi& api);

}  // namespace tolvane::emit::documentation
