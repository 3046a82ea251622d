// What `generate` and `config` read before selecting generators: the configuration files and the environment.
#include "cli/settings_inputs.h"

#include "base/working_directory.h"
#include "platform/utf8.h"

namespace tolvane::cli {

std::vector<std::filesystem::path> config_paths(const std::vector<std::filesystem::path>& config,
                                                const std::optional<std::string>& tolvane_config) {
  if (!config.empty()) return config;
  if (tolvane_config && !tolvane_config->empty()) return {std::filesystem::path(*tolvane_config)};
  return {};
}

Result<SettingsInputs> load_settings_inputs(const std::vector<std::filesystem::path>& config, bool no_config,
                                            const settings::EnvLookup& env) {
  Result<std::filesystem::path, IoError> working_directory = read_working_directory();
  const std::filesystem::path directory = working_directory.ok() ? *working_directory : std::filesystem::path(".");
  // TOLVANE_CONFIG counts only when it is valid Unicode; it is read even with --no-config, which then wins.
  std::optional<std::string> tolvane_config = env("TOLVANE_CONFIG");
  if (tolvane_config && !platform::is_valid_utf8(*tolvane_config)) tolvane_config.reset();

  SettingsInputs inputs;
  TOLVANE_ASSIGN_OR_RETURN(inputs.loaded,
                           settings::load_config(config_paths(config, tolvane_config), no_config, directory));
  if (!no_config) {
    TOLVANE_ASSIGN_OR_RETURN(inputs.environment, settings::read_environment_layer(env));
  }
  return inputs;
}

}  // namespace tolvane::cli
