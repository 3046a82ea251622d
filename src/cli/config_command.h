// The `config` command: shows each selected generator's effective settings and where each comes from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_outcome.h"

namespace tolvane::cli {

CommandOutcome config_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                              const std::optional<std::string>& generator);

}  // namespace tolvane::cli
