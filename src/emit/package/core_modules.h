// The fixed support modules of the package's core/ directory, as stored, with the document's three decisions:
// enum.py only for Python enums, and the pager classes exported when some method pages.
#pragma once

#include <string_view>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "settings/setting_words.h"

namespace tolvane::emit::package {

// src/<package>/core/..., in their fixed order (core/__init__.py first); core/pagination.py is not among them.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> core_module_files(
    const templating::Environment& environment, std::string_view package, settings::EnumType enum_type,
    bool uses_pagination);

// src/<package>/core/pagination.py, written after the other core modules when some method pages.
base::GeneratedFile pagination_module_file(std::string_view package);

}  // namespace tolvane::emit::package
