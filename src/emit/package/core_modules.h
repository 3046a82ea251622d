// The fixed support modules of the package's core/ directory, as stored, with the document's three decisions:
// enum.py only for Python enums, and the pager classes exported when some method pages.
#pragma once

#include <string_view>
#include <vector>

#include "base/generated_file.h"
#include "settings/setting_words.h"

namespace tolvane::emit::package {

// src/<package>/core/..., in their fixed order (core/__init__.py first); core/pagination.py,
// core/form_encoder.py, core/parameter_styles.py, core/merged_fields.py and core/first_use_imports.py are not among
// them.
std::vector<base::GeneratedFile> core_module_files(std::string_view package, settings::EnumType enum_type,
                                                   bool uses_pagination);

// src/<package>/core/pagination.py, written after the other core modules when some method pages.
base::GeneratedFile pagination_module_file(std::string_view package);

// src/<package>/core/form_encoder.py, written after them when some form property is sent in the deepObject style.
base::GeneratedFile form_encoder_module_file(std::string_view package);

// src/<package>/core/parameter_styles.py, written when some parameter or form property is sent in a style of its
// own.
base::GeneratedFile parameter_styles_module_file(std::string_view package);

// src/<package>/core/merged_fields.py, written when two query parameters of a method may send the same key.
base::GeneratedFile merged_fields_module_file(std::string_view package);

// src/<package>/core/first_use_imports.py, written when some client module imports its types on first use.
base::GeneratedFile first_use_module_file(std::string_view package);

// Every text that a generation writes at `relative` (under the package: "core/file.py") when a fixed runtime
// module stands there: core/__init__.py without and with the pagers, any other as stored; none elsewhere.
std::vector<std::string_view> fixed_module_texts(std::string_view relative);

}  // namespace tolvane::emit::package
