// Module names that fit a file name: a type's module is written as <module>.py, and most file systems refuse a
// name past 255 bytes.
#pragma once

#include <cstddef>
#include <string>

namespace tolvane::naming {

// The longest module name whose file, with ".py", fits 255 bytes.
inline constexpr std::size_t kLongestModuleName = 252;

// The module name itself when it fits; else its start and a digest of the whole name, so that two long names that
// share a start stay apart and one name always gives the same file.
std::string module_name_within_limit(std::string module);

}  // namespace tolvane::naming
