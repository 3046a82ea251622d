// The `generate` command, which also runs when the command line names no command.
#include "cli/generate_command.h"

namespace tolvane::cli {

CommandOutcome generate_command(const std::vector<std::filesystem::path>&, bool, const std::optional<std::string>&,
                                const CliOverrides&) {
  return CommandOutcome::failure("`generate` is not implemented yet");
}

}  // namespace tolvane::cli
