// The `schema` command: prints the JSON Schema of the configuration file.
#pragma once

#include "cli/command_outcome.h"

namespace tolvane::cli {

CommandOutcome schema_command();

}  // namespace tolvane::cli
