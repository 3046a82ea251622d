// The `config` command: shows each selected generator's effective settings and where each comes from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/command_outcome.h"
#include "settings/env_overrides.h"
#include "settings/resolution.h"

namespace tolvane::cli {

CommandOutcome config_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                              const std::optional<std::string>& generator);

// The listing over a given environment, written to `out` (lines already written stay on failure).
[[nodiscard]] Status run_config(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                                const std::optional<std::string>& generator, const settings::EnvLookup& env,
                                std::FILE* out);

// One row of a generator's block: "  {key:<17} {value:<28} ({source})\n", widths counted in characters and
// an absent value shown as "(unset)".
std::string config_row_text(std::string_view key, const std::optional<std::string>& value,
                            settings::ValueSource source);

}  // namespace tolvane::cli
