// Runs one parsed command line: routes each command to its implementation and reduces the outcome.
#include "cli/execute.h"

#include <cstdio>

#include "base/working_directory.h"
#include "cli/cli_overrides.h"
#include "cli/colour_choice.h"
#include "cli/compare_command.h"
#include "cli/config_command.h"
#include "cli/generate_command.h"
#include "cli/init_command.h"
#include "cli/internal_strip_command.h"
#include "cli/schema_command.h"

namespace tolvane::cli {

namespace {

// Holds standard error and standard output for the length of a comparison.
class LockedStandardStreams {
 public:
  // Both locks belong to the calling thread and are recursive, so its own writes go through while
  // other threads' writes to either stream wait. They are released in reverse order.
  LockedStandardStreams() {
    flockfile(stderr);
    flockfile(stdout);
  }
  ~LockedStandardStreams() {
    funlockfile(stdout);
    funlockfile(stderr);
  }
  // A copy would unlock both streams a second time when destroyed.
  LockedStandardStreams(const LockedStandardStreams&) = delete;
  LockedStandardStreams& operator=(const LockedStandardStreams&) = delete;
};

CommandOutcome execute_compare(const CompareCmd& command) {
  Result<std::filesystem::path, IoError> working_directory = read_working_directory();
  if (!working_directory.ok()) {
    return CommandOutcome::failure("could not read the working directory: " + working_directory.error().display());
  }
  CompareCmd arguments = command;
  // Colour is decided for standard error because the text report goes there.
  CompareOutput output{stderr, stdout, colour_wanted_for_stderr()};
  // Taken only once the working directory is known, and held until the outcome has been built, so
  // the whole run is covered.
  LockedStandardStreams lock;
  return compare_command(arguments, *working_directory, output);
}

// Merges one lambda per command into a single callable, whose overloads std::visit chooses from by
// the type of the command held.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

// Without a command it generates for every configured generator, with no overrides. The
// configuration options reach only generate and config; the other commands get just their own
// arguments. A command type added to the variant without a matching handler here fails to compile.
CommandOutcome execute(const Cli& cli) {
  if (!cli.command) return generate_command(cli.config, cli.no_config, std::nullopt, settings::CliOverrides{});
  return std::visit(
      Overloaded{
          [&](const CompareCmd& command) { return execute_compare(command); },
          [&](const GenerateCmd& command) {
            return generate_command(cli.config, cli.no_config, command.generator, overrides_from(command));
          },
          [&](const InitCmd& command) { return init_command(command); },
          [&](const ConfigCmd& command) { return config_command(cli.config, cli.no_config, command.generator); },
          [&](const SchemaCmd&) { return schema_command(); },
          [&](const InternalStripCmd& command) { return internal_strip_command(command.file); },
      },
      *cli.command);
}

}  // namespace tolvane::cli
