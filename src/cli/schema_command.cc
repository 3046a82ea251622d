// The `schema` command: prints the JSON Schema of the configuration file.
#include "cli/schema_command.h"

namespace tolvane::cli {

CommandOutcome schema_command() { return CommandOutcome::failure("`schema` is not implemented yet"); }

}  // namespace tolvane::cli
