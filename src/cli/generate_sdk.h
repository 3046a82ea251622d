// One whole generation for one generator: from its resolved settings to the SDK tree written on disk.
#pragma once

#include <vector>

#include "cli/result.h"
#include "emit/generated_file.h"
#include "settings/resolution.h"

namespace tolvane::cli {

// Runs every stage of one generation and returns the files written under the settings' output directory.
[[nodiscard]] Result<std::vector<emit::GeneratedFile>> generate_sdk(settings::ResolvedSettings settings);

}  // namespace tolvane::cli
