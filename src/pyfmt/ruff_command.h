// Running `ruff format` on one module through its standard input, or on the files of a few directories.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace tolvane::pyfmt {

// Why ruff gave no formatted text: the message of the Format error.
struct RuffFailure {
  std::string message;
};

// Formats `text` as the module at `path` (relative to the working directory).
[[nodiscard]] base::Result<std::string, RuffFailure> format_one(const std::string& path, const std::string& text);

// Formats every Python file below the directories in place with the given settings arguments ("--isolated", or
// "--config" and a file, whose settings name no files to include or exclude). False when ruff did not run or did
// not succeed; which file failed is found by formatting them one by one.
bool format_batch(const std::vector<std::string>& settings_arguments,
                  const std::vector<std::filesystem::path>& directories);

}  // namespace tolvane::pyfmt
