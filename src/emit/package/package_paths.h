// The small fixed files of the package and the rewrite of module paths for the flat layout.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "base/generated_file.h"
#include "emit/templating/template_renderer.h"

namespace tolvane::emit {

// src/<package>/version.py, reading the installed distribution's version. The project name is escaped for the
// double-quoted string it lands in. Error: Render for "version.py".
[[nodiscard]] base::Result<base::GeneratedFile> version_module(const templating::Environment& environment,
                                                        std::string_view package, std::string_view project);

// src/<package>/py.typed, empty.
base::GeneratedFile typing_marker(std::string_view package);

// In the flat layout the package's modules lie at the output root: a path whose first two segments are exactly
// "src" and the package loses them; any other path is kept.
std::string flat_path(std::string_view path, std::string_view package);

}  // namespace tolvane::emit
