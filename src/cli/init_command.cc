// The `init` command: writes a starter configuration file.
#include "cli/init_command.h"

namespace tolvane::cli {

CommandOutcome init_command(const InitCmd&) { return CommandOutcome::failure("`init` is not implemented yet"); }

}  // namespace tolvane::cli
