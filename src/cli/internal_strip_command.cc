// The `internal-strip` command: prints a Python file with its comments removed, for fixture tooling.
#include "cli/internal_strip_command.h"

namespace tolvane::cli {

CommandOutcome internal_strip_command(const std::filesystem::path&) {
  return CommandOutcome::failure("`internal-strip` is not implemented yet");
}

}  // namespace tolvane::cli
