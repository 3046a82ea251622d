// The `compare` command's entry: compares each configured generator's output with its reference SDK.
#include "cli/compare_command.h"

namespace tolvane::cli {

CommandOutcome compare_command(const CompareCmd&, const std::filesystem::path&, const CompareOutput&) {
  return CommandOutcome::failure("`compare` is not implemented yet");
}

}  // namespace tolvane::cli
