// The `config` command: shows each selected generator's effective settings and where each comes from.
#include "cli/config_command.h"

namespace tolvane::cli {

CommandOutcome config_command(const std::vector<std::filesystem::path>&, bool, const std::optional<std::string>&) {
  return CommandOutcome::failure("`config` is not implemented yet");
}

}  // namespace tolvane::cli
