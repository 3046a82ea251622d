// The `generate` command, which also runs when the command line names no command.
#include "cli/generate_command.h"

#include <cstdio>
#include <utility>

#include "base/text_display.h"
#include "cli/settings_inputs.h"
#include "cli/warning_report.h"
#include "pipeline/generate_sdk.h"
#include "pipeline/output_tree.h"
#include "platform/debug_quote.h"
#include "settings/resolution.h"

namespace tolvane::cli {

base::Status run_generate(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                          const std::optional<std::string>& generator, const settings::CliOverrides& overrides,
                          const settings::EnvLookup& env, const Generation& generation, std::FILE* status) {
  TOLVANE_ASSIGN_OR_RETURN(const SettingsInputs inputs, load_settings_inputs(config_paths, no_config, env));
  const settings::FileConfig& config = inputs.loaded.config;
  TOLVANE_ASSIGN_OR_RETURN(const std::vector<std::string> names, settings::select_generators(config, generator));
  if (names.size() > 1 && settings::sets_any(overrides))
    return base::Error(base::errors::OverridesWithMultipleGenerators{names.size()});
  // Every generator is resolved, and their outputs compared, before the first one writes.
  std::vector<settings::ResolvedSettings> generators;
  std::vector<std::pair<std::string, std::filesystem::path>> outputs;
  for (const std::string& name : names) {
    TOLVANE_ASSIGN_OR_RETURN(settings::ResolvedSettings resolved,
                             settings::resolve_generator(name, config, inputs.environment, overrides));
    outputs.emplace_back(name, resolved.output);
    generators.push_back(std::move(resolved));
  }
  TOLVANE_TRY(pipeline::check_distinct_outputs(outputs));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    settings::ResolvedSettings& resolved = generators[i];
    const std::filesystem::path output = resolved.output;
    TOLVANE_ASSIGN_OR_RETURN(const pipeline::GeneratedSdk generated,
                             generation(std::move(resolved), inputs.loaded.files));
    print_warnings(generated.warnings, status);
    std::string line;
    if (names.size() > 1) line += name + ": ";
    line += "generated " + std::to_string(generated.files.size()) + " files into " + base::display_path(output) + "\n";
    // The generator's name and output come from the configuration or the environment.
    line = platform::escape_controls(line.substr(0, line.size() - 1)) + "\n";
    std::fwrite(line.data(), 1, line.size(), status);
  }
  return {};
}

CommandOutcome generate_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                const std::optional<std::string>& generator, const settings::CliOverrides& overrides) {
  // What a generation says at once (that it waits for another one, that it settled a killed one's moves) goes
  // out before its warnings and status line.
  const pipeline::Notify notify = [](const std::string& line) {
    const std::string text = "tolvane: " + platform::escape_controls(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  };
  const Generation generation = [&notify](settings::ResolvedSettings settings,
                                          const std::vector<std::filesystem::path>& config_files) {
    return pipeline::generate_sdk(std::move(settings), config_files, notify);
  };
  return CommandOutcome::from(run_generate(config_paths, no_config, generator, overrides,
                                           settings::process_environment(), generation, stderr));
}

}  // namespace tolvane::cli
