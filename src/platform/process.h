// Runs one external program to completion with its standard streams piped, and reports how it ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvane::platform {

// One change to the child's environment: set `name` to `value`, or remove `name` when `value` is absent.
struct EnvChange {
  std::string name;
  std::optional<std::string> value = std::nullopt;
};

// What to run and how. Only `argv` is required; every member has a default, so designated
// initializers may name just the ones they need.
struct Command {
  // argv[0] names the program. Without a "/" it is looked up on the PATH of the child's environment
  // (after `clear_environment` and `env_changes`), like execvp; with a "/" it is used as given,
  // relative to the child's working directory.
  std::vector<std::string> argv = {};
  // The child's working directory; the process's own when absent.
  std::optional<std::filesystem::path> working_directory = std::nullopt;
  // Start the child from an empty environment instead of the process's.
  bool clear_environment = false;
  // Applied in order on top of the inherited (or empty) environment.
  std::vector<EnvChange> env_changes = {};
  // Fed to the child's standard input through a pipe, which is closed once everything is written
  // (at once when empty). When absent, standard input reads from /dev/null.
  std::optional<std::string> stdin_bytes = std::nullopt;
  // When false, the child's standard error goes to /dev/null instead of being captured.
  bool capture_stderr = true;
  // When standard output grows beyond this many bytes, reading stops and the child is killed.
  std::optional<std::size_t> stdout_limit = std::nullopt;
  // When set, each captured output keeps only its last this many bytes (at most twice as many while it is
  // read), so that a child printing without end holds memory bounded; `stdout_limit` still applies first.
  std::optional<std::size_t> keep_output_tail = std::nullopt;
  // When set (and `keep_output_tail` is not), captured standard error keeps only its first and its last this many
  // bytes, the middle being dropped (`stderr_cut` tells): a child flooding it holds memory bounded, and what it
  // said first (the cause, as a rule) and last both stay.
  std::optional<std::size_t> keep_stderr_ends = std::nullopt;
  // When the child still runs at this time, it is killed.
  std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt;
  // When set, the pipes are read for at most this long after the child itself has ended; whatever it left
  // running in its process group (a shell's background jobs still holding the pipes) is then killed, so a
  // child cannot keep the caller waiting through its descendants.
  std::optional<std::chrono::milliseconds> output_grace_after_exit = std::nullopt;
  // When set, the child's descendants that it leaves orphaned (a `setsid` job, a daemon) are adopted by this
  // process while the child runs, and whatever of them still runs once the child has ended is killed.
  bool end_descendants = false;
};

// How a child ended.
class ExitStatus {
 public:
  static ExitStatus exited(int code);
  static ExitStatus signaled(int signal, bool core_dumped);
  // From the status word that waitpid() fills in (only exits and terminating signals).
  static ExitStatus from_wait_status(int wait_status);

  bool success() const { return !signal_ && code_ == 0; }
  // The exit code for a normal exit.
  std::optional<int> code() const;
  // The terminating signal.
  std::optional<int> signal() const;
  bool core_dumped() const { return core_dumped_; }

  // "exit status: 3", "signal: 15 (SIGTERM)", "signal: 11 (SIGSEGV) (core dumped)", or
  // "signal: 34" for a signal without a name.
  std::string describe() const;

  bool operator==(const ExitStatus&) const = default;

 private:
  ExitStatus(int code, int signal, bool core_dumped) : code_(code), signal_(signal), core_dumped_(core_dumped) {}
  int code_ = 0;
  int signal_ = 0;  // 0 for a normal exit
  bool core_dumped_ = false;
};

// What a child that was started left behind.
struct ProcessOutput {
  ExitStatus status = ExitStatus::exited(0);
  std::string stdout_bytes;
  std::string stderr_bytes;  // empty when standard error was not captured
  // Standard output went beyond `stdout_limit`: the child was killed (so `status` is usually
  // SIGKILL) and `stdout_bytes` holds the first `stdout_limit` bytes.
  bool stdout_limit_exceeded = false;
  // Earlier bytes of the output were dropped to keep only its tail (`keep_output_tail`).
  bool stdout_cut = false;
  bool stderr_cut = false;  // for `keep_stderr_ends`, the dropped middle lay after the first that many bytes
  // The deadline passed while the child ran: it was killed (`status` is usually SIGKILL).
  bool deadline_exceeded = false;
  // The child ended but its pipes stayed open beyond `output_grace_after_exit`; its process group was killed.
  bool pipes_outlived_child = false;
  // The error number of a failed write to the child's standard input (EPIPE when the child stopped
  // reading before everything was written), or 0. The child still ran to its end.
  int stdin_errno = 0;
};

enum class ProcessErrorKind {
  // The program was not found (exec reported ENOENT for every candidate path).
  ProgramNotFound,
  // The child could not be started for another reason: pipes, fork, working directory, exec, or a
  // command that cannot be passed to the system (EINVAL for a NUL byte or a bad variable name).
  StartFailed,
  // The child was started, but servicing its pipes or waiting for it failed; it was killed and reaped.
  WaitFailed,
};

struct ProcessError {
  ProcessErrorKind kind;
  int errnum;
  // The system's description of `errnum`, as os_error_text() writes it.
  std::string message() const;
};

// Either the output of a child that ran, or why it could not be run.
class [[nodiscard]] RunResult {
 public:
  RunResult(ProcessOutput output) : value_(std::move(output)) {}
  RunResult(ProcessError error) : value_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<ProcessOutput>(value_); }
  const ProcessOutput& output() const&;
  ProcessOutput output() &&;
  const ProcessError& error() const;

 private:
  std::variant<ProcessOutput, ProcessError> value_;
};

// Starts the command, feeds its standard input while draining its standard output and error, and
// waits for it. Never leaves a child behind and prints nothing. The child leads a process group of its own,
// which a terminating signal to this process kills (platform/child_signals.h).
RunResult run_process(const Command& command);

}  // namespace tolvane::platform
