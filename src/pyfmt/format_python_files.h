// Formatting of the generated Python modules through the external formatter `ruff`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/generated_file.h"

namespace tolvane::pyfmt {

// Replaces the text of every Python module of the list that is formatted (not the fixed core modules, the
// fixed packaging texts or blank modules) by `ruff format --line-length 120`'s output, as running ruff on each
// module through its standard input with `--stdin-filename` would give, and then restores the blank lines of
// docstrings with code examples in the root client modules. Modules are formatted in batches where the
// settings ruff would resolve allow it. Error: Format for the first failing module in list order; the list is
// then only partly formatted and must be dropped.
[[nodiscard]] base::Status format_python_files(std::string_view package, std::vector<base::GeneratedFile>& files);

// Puts eight spaces on every empty line of an eight-space-indented docstring that holds a line beginning with
// three backticks.
std::string fill_docstring_blank_lines(std::string_view text);

}  // namespace tolvane::pyfmt
