// The reference side of a comparison: the user's shell command that writes Vorn's SDK, and its tree's root.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "settings/resolution.h"

namespace tolvane::compare {

// A reference run may take long, but never forever: after this it is stopped and reported.
inline constexpr std::chrono::seconds kReferenceTimeout(30 * 60);
// How long the output pipes are read after the shell itself has ended, before the background jobs it left
// holding them are killed.
inline constexpr std::chrono::milliseconds kReferenceOutputGrace(2000);

struct ReferenceExited {
  std::int32_t code = 0;
};
struct ReferenceNoExitStatus {};
struct ReferenceNotStarted {
  std::string message;
};
struct ReferenceTimedOut {
  std::chrono::seconds limit;
};
using ReferenceOutcome = std::variant<ReferenceExited, ReferenceNoExitStatus, ReferenceNotStarted, ReferenceTimedOut>;

// Only the end of the command's output is shown; this much of each stream is kept, however much it prints.
inline constexpr std::size_t kReferenceOutputTailBytes = 64 * 1024;

struct ReferenceRun {
  // The last lines of each stream (whole lines only, when earlier output was dropped).
  std::string stderr_text;
  std::string stdout_text;
  ReferenceOutcome outcome;
  double seconds = 0;
};

// What the reference command is told about the generation it stands beside.
struct ReferenceInputs {
  std::filesystem::path output;
  std::string generator;
  std::filesystem::path config_file;
  std::filesystem::path spec;
  std::string package_name;
  std::string project_name;
  std::string client_class_name;
  const settings::ResolvedSettings& settings;
};

using EnvPairs = std::vector<std::pair<std::string, std::string>>;

// The 13 TOLVANE_REFERENCE_ variables, in their fixed order.
EnvPairs reference_env(const ReferenceInputs& inputs);

// Runs `sh -c command` in `directory` with the pairs added to the inherited environment, no input, both
// outputs captured (their last kReferenceOutputTailBytes). Stopped at `timeout`; background jobs that outlive
// the shell do not hold it up, and whatever the command leaves running, `setsid` jobs and daemons included, is
// killed once it has ended.
ReferenceRun run_reference_command(const std::string& command, const std::filesystem::path& directory,
                                   const EnvPairs& env, std::chrono::seconds timeout = kReferenceTimeout);

bool reference_succeeded(const ReferenceRun& run);
std::optional<std::int32_t> reference_exit_code(const ReferenceRun& run);

// "exit {}", "ended without an exit status", "could not start" or "timed out after {}s".
std::string reference_outcome_word(const ReferenceRun& run);
// Why the reference side failed, with the tail of its output.
std::string reference_failure_reason(const ReferenceRun& run);
// The last 20 lines of standard error (or of standard output when standard error is blank).
std::optional<std::string> reference_output_tail(const ReferenceRun& run);

struct RootFailure {
  std::string message;
};

// The directory holding the reference tree: the output directory or its single subdirectory.
base::Result<std::filesystem::path, RootFailure> resolve_reference_root(const std::filesystem::path& output);

}  // namespace tolvane::compare
