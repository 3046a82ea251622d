// What `generate` and `config` read before selecting generators: the configuration files and the environment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "settings/config_files.h"
#include "settings/env_overrides.h"
#include "settings/generator_settings.h"

namespace tolvane::cli {

// The --config list when it is not empty, else TOLVANE_CONFIG's value alone when it is given and not empty,
// else nothing (which lets the loader discover a file).
std::vector<std::filesystem::path> config_paths(const std::vector<std::filesystem::path>& config,
                                                const std::optional<std::string>& tolvane_config);

struct SettingsInputs {
  settings::LoadedConfig loaded;
  settings::GeneratorSettings environment;  // every field unset with --no-config
};

// Loads the configuration (discovering a file in the working directory, or "." when that cannot be read),
// then, unless `no_config`, reads the TOLVANE_* overrides in their fixed order; the first failure ends it.
[[nodiscard]] Result<SettingsInputs> load_settings_inputs(const std::vector<std::filesystem::path>& config,
                                                          bool no_config, const settings::EnvLookup& env);

}  // namespace tolvane::cli
