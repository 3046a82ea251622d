// src/<package>/environment.py: the class that lists the document's servers, as an enum of base URLs or, when
// operations name servers of their own, as a class with one URL attribute per server.
#pragma once

#include <string_view>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/environments.h"

namespace tolvane::emit::clients {

// URLs are escaped for the string literals they land in. Error: Render labelled "environment.py".
[[nodiscard]] base::Result<base::GeneratedFile> write_environment_module(const templating::Environment& environment,
                                                                         std::string_view package,
                                                                         const ir::Environments& environments);

}  // namespace tolvane::emit::clients
