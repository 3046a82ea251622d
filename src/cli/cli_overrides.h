// The per-generation values of a parsed `generate` command.
#pragma once

#include "cli/cli.h"
#include "settings/cli_overrides.h"

namespace tolvane::cli {

settings::CliOverrides overrides_from(const GenerateCmd& command);

}  // namespace tolvane::cli
