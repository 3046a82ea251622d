// The `init` command: writes a starter configuration file.
#pragma once

#include <string>

#include "base/result.h"
#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

CommandOutcome init_command(const InitCmd& command);

// The command's body: ConfigExists without --force when the target exists, WriteConfig when writing fails.
[[nodiscard]] Status run_init(const InitCmd& command);

// The file `init` writes: the schema modeline, then the commented starter configuration.
std::string starter_config_text();

}  // namespace tolvane::cli
