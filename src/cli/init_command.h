// The `init` command: writes a starter configuration file.
#pragma once

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

CommandOutcome init_command(const InitCmd& command);

}  // namespace tolvane::cli
