// The `internal-strip` command: prints a Python file with its comments removed, for fixture tooling.
#pragma once

#include <filesystem>

#include "cli/command_outcome.h"

namespace tolvane::cli {

CommandOutcome internal_strip_command(const std::filesystem::path& file);

}  // namespace tolvane::cli
