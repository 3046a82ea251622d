// The `generate` command, which also runs when the command line names no command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_overrides.h"
#include "cli/command_outcome.h"
#include "cli/result.h"
#include "settings/env_overrides.h"

namespace tolvane::cli {

// `config_paths` are the --config values in order (possibly empty); `generator` is absent when every
// configured generator is to run. Success is status 0.
CommandOutcome generate_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                const std::optional<std::string>& generator, const CliOverrides& overrides);

// The command's body over a given environment: settings, selection, then one generation per generator,
// each reported with one status line on standard error before the next is resolved.
[[nodiscard]] Status run_generate(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                  const std::optional<std::string>& generator, const CliOverrides& overrides,
                                  const settings::EnvLookup& env);

}  // namespace tolvane::cli
