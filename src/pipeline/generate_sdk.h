// One whole generation for one generator: from its resolved settings to the SDK tree written on disk.
#pragma once

#include <filesystem>
#include <vector>

#include "base/result.h"
#include "emit/generated_file.h"
#include "settings/resolution.h"

namespace tolvane::cli {

// Runs every stage of one generation and returns the files written under the settings' output directory.
// The first failing stage ends it; nothing on disk changes before emission has succeeded. `config_files`
// are the configuration files in use, which clearing a flat output directory never removes (nor the
// document itself).
[[nodiscard]] Result<std::vector<emit::GeneratedFile>> generate_sdk(
    settings::ResolvedSettings settings, const std::vector<std::filesystem::path>& config_files = {});

}  // namespace tolvane::cli
