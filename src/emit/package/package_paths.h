// Where the package's files lie: under src/<package>/ as emission writes them, at the output root in the flat
// layout.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::emit::package {

// "src/<package>/<rest>": where every file of the package is written; the flat layout moves it (`flat_path`).
std::string source_path(std::string_view package, std::string_view rest);

// In the flat layout the package's modules lie at the output root: a path whose first two segments are exactly
// "src" and the package loses them; any other path is kept.
std::string flat_path(std::string_view path, std::string_view package);

}  // namespace tolvane::emit::package
