// Runs one parsed command line: routes each command to its implementation and reduces the outcome.
#pragma once

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

// An exit status, or an error text for the command line to print after "tolvane: ".
CommandOutcome execute(const Cli& cli);

}  // namespace tolvane::cli
