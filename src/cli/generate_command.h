// The `generate` command, which also runs when the command line names no command.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/command_outcome.h"
#include "pipeline/generate_sdk.h"
#include "settings/cli_overrides.h"
#include "settings/env_overrides.h"
#include "settings/resolution.h"

namespace tolvane::cli {

// `config_paths` are the --config values in order (possibly empty); `generator` is absent when every
// configured generator is to run. Success is status 0.
CommandOutcome generate_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                const std::optional<std::string>& generator, const settings::CliOverrides& overrides);

// One generation from resolved settings to written files and its warnings (the real one is `generate_sdk`);
// the second argument is the configuration files in use, which clearing the output never removes.
using Generation = std::function<base::Result<pipeline::GeneratedSdk>(settings::ResolvedSettings,
                                                                       const std::vector<std::filesystem::path>&)>;

// The command's body over a given environment and generation: settings, selection, every generator resolved
// (two sharing an output directory are refused), then one generation per generator, each reported with its
// warnings and one status line on `status` before the next one runs.
[[nodiscard]] base::Status run_generate(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                        const std::optional<std::string>& generator,
                                        const settings::CliOverrides& overrides, const settings::EnvLookup& env,
                                        const Generation& generation, std::FILE* status);

}  // namespace tolvane::cli
