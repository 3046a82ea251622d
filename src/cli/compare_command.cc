// The `compare` command's entry: compares each configured generator's output with its reference SDK.
#include "cli/compare_command.h"

#include "cli/command_grammar.h"
#include "compare/run_compare.h"

namespace tolvane::cli {

// Repackages the parsed command and the caller's streams for the comparison run, then reduces its
// result: a run that could not complete becomes an error text, while a completed one passes its
// own status through, so a nonzero status is still not a failure outcome.
CommandOutcome compare_command(const CompareCmd& command, const std::filesystem::path& working_directory,
                               const CompareOutput& output) {
  const compare::CompareOptions options{command.paths, command.reference_command, command.json, command.diff_dir};
  const compare::CompareOutput streams{output.err, output.out, output.colour, std::string(cli_command().version)};
  base::Result<std::uint8_t, compare::CompareFailure> status =
      compare::run_compare(options, working_directory, streams);
  if (!status.ok()) return CommandOutcome::failure(status.error().message);
  return CommandOutcome::exit_with(*status);
}

}  // namespace tolvane::cli
