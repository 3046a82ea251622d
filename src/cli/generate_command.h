// The `generate` command, which also runs when the command line names no command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_overrides.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

// `config_paths` are the --config values in order (possibly empty); `generator` is absent when every
// configured generator is to run. Success is status 0.
CommandOutcome generate_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                const std::optional<std::string>& generator, const CliOverrides& overrides);

}  // namespace tolvane::cli
