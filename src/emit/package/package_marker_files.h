// The two small files of the packaged layout's package: version.py and py.typed.
#pragma once

#include <string_view>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"

namespace tolvane::emit::package {

// src/<package>/version.py, reading the installed distribution's version. The project name is escaped for the
// double-quoted string it lands in. Error: Render for "version.py".
[[nodiscard]] base::Result<base::GeneratedFile> version_module(const templating::Environment& environment,
                                                               std::string_view package, std::string_view project);

// src/<package>/py.typed, empty.
base::GeneratedFile typing_marker(std::string_view package);

}  // namespace tolvane::emit::package
