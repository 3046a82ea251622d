// Child processes: vfork and exec with a prepared plan, one poll() loop over the three pipes, the exit status.
#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/adopted_descendants.h"
#include "platform/child_signals.h"
#include "platform/invariant.h"
#include "platform/os_error.h"

namespace tolvane::platform {

namespace {

// Owns one file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset() {
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

// Moves a descriptor to a number of 3 or more, so that placing the child's sources onto 0, 1 and 2
// can never overwrite another source (the process may have been started with a standard stream closed).
int lift_above_stdio(Fd& fd) {
  if (fd.get() >= 3) return 0;
  int lifted = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
  if (lifted < 0) return errno;
  fd = Fd(lifted);
  return 0;
}

// Both ends close on exec; the child gets its end through dup2, which clears that flag.
int make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  read_end = Fd(fds[0]);
  write_end = Fd(fds[1]);
  if (int err = lift_above_stdio(read_end)) return err;
  return lift_above_stdio(write_end);
}

int open_dev_null(int flags, Fd& fd) {
  int opened;
  do {
    opened = ::open("/dev/null", flags | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return errno;
  fd = Fd(opened);
  return lift_above_stdio(fd);
}

int set_nonblocking(const Fd& fd) {
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) < 0) return errno;
  return 0;
}

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// What the child reports through the error pipe when it cannot become the program.
enum class ChildStage : int { Setup = 1, WorkingDirectory = 2, Exec = 3 };
struct ChildFailure {
  ChildStage stage;
  int errnum;
};

// Everything the child needs, built before vfork: between vfork and exec the child only makes
// async-signal-safe system calls on this memory (no allocation, no locks; it writes only its stack and errno).
struct ChildPlan {
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::vector<const char*> candidates;  // exec paths in search order
  const char* working_directory = nullptr;
  int stdin_fd = -1;
  int stdout_fd = -1;
  int stderr_fd = -1;
  int error_fd = -1;
  int highest_fd = 0;  // only for marking descriptors when close_range() is unavailable
  pid_t parent = 0;
};

[[noreturn]] void child_fail(int error_fd, ChildStage stage, int errnum) {
  ChildFailure failure{stage, errnum};
  ssize_t written;
  do {
    written = ::write(error_fd, &failure, sizeof failure);
  } while (written < 0 && errno == EINTR);
  ::_exit(127);
}

// Exec errors after which execvp goes on to the next PATH entry.
bool try_next_candidate(int err) {
  return err == ENOENT || err == ENOTDIR || err == ESTALE || err == ENODEV || err == ETIMEDOUT || err == EACCES;
}

[[noreturn]] void become_program(const ChildPlan& plan) {
  // A group of its own, so that ending the child on a signal also ends whatever it started.
  ::setpgid(0, 0);
  // Should this process be killed outright (no handler runs), the child goes too; a parent that is already
  // gone is noticed by the changed parent id.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != plan.parent) ::_exit(127);
  // The parent ignores SIGPIPE, handles the ending signals and may block signals; the program starts with
  // the defaults. The dispositions change before the mask, so a pending signal meets the default.
  reset_child_ending_signals_to_default();
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  ::sigaction(SIGPIPE, &default_action, nullptr);

  if (::dup2(plan.stdin_fd, STDIN_FILENO) < 0 || ::dup2(plan.stdout_fd, STDOUT_FILENO) < 0 ||
      ::dup2(plan.stderr_fd, STDERR_FILENO) < 0) {
    child_fail(plan.error_fd, ChildStage::Setup, errno);
  }
  if (plan.working_directory != nullptr && ::chdir(plan.working_directory) != 0) {
    child_fail(plan.error_fd, ChildStage::WorkingDirectory, errno);
  }
  // Every other descriptor closes on exec; the error pipe stays usable until then.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd <= plan.highest_fd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }

  int err = ENOENT;
  bool saw_eacces = false;
  for (const char* candidate : plan.candidates) {
    ::execve(candidate, plan.argv.data(), plan.envp.data());
    err = errno;
    if (err == EACCES) saw_eacces = true;
    if (!try_next_candidate(err)) child_fail(plan.error_fd, ChildStage::Exec, err);
  }
  child_fail(plan.error_fd, ChildStage::Exec, saw_eacces ? EACCES : ENOENT);
}

// The child's environment: the process's (unless cleared) with the changes applied in order.
// Returns EINVAL for a change that cannot be passed to the system.
int build_environment(const Command& command, std::vector<std::string>& env) {
  if (!command.clear_environment) {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) env.emplace_back(*entry);
  }
  for (const EnvChange& change : command.env_changes) {
    if (change.name.empty() || change.name.find('=') != std::string::npos || has_nul(change.name) ||
        (change.value && has_nul(*change.value))) {
      return EINVAL;
    }
    std::erase_if(env, [&](const std::string& entry) {
      return entry.size() > change.name.size() && entry.compare(0, change.name.size(), change.name) == 0 &&
             entry[change.name.size()] == '=';
    });
    if (change.value) env.push_back(change.name + "=" + *change.value);
  }
  return 0;
}

// The paths execvp would try for `program`, with PATH taken from the child's environment.
std::vector<std::string> exec_candidates(const std::string& program, const std::vector<std::string>& env) {
  if (program.find('/') != std::string::npos) return {program};
  std::string search_path;
  bool have_path = false;
  for (const std::string& entry : env) {
    if (entry.starts_with("PATH=")) {
      search_path = entry.substr(5);
      have_path = true;
      break;
    }
  }
  if (!have_path) {
    std::size_t length = ::confstr(_CS_PATH, nullptr, 0);
    if (length > 0) {
      search_path.resize(length);
      ::confstr(_CS_PATH, search_path.data(), length);
      search_path.resize(length - 1);
    } else {
      search_path = "/bin:/usr/bin";
    }
  }
  std::vector<std::string> candidates;
  std::size_t start = 0;
  while (true) {
    std::size_t end = search_path.find(':', start);
    std::string dir = search_path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry means the working directory.
    candidates.push_back(dir.empty() ? program : dir + "/" + program);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return candidates;
}

int highest_possible_fd() {
  struct rlimit limit = {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > (1u << 20)) {
    return 1 << 20;
  }
  return static_cast<int>(limit.rlim_cur) - 1;
}

// Waits for the child's end, drops it from the signal handler's record while it is a zombie (so its process
// id cannot have been reused when the handler acts on it), then reaps it.
int reap(pid_t pid, int& wait_status) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) break;
  }
  set_running_child(0);
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Milliseconds for poll() until the deadline (rounded up), -1 without one.
int poll_timeout(std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = *deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30));
}

// Blocks SIGPIPE on this thread while the child's pipes are serviced, so that a child that stops
// reading its input gives EPIPE rather than ending this process, whatever the process's own
// disposition. A SIGPIPE raised here is consumed before the mask is restored.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    ::sigemptyset(&pipe_set_);
    ::sigaddset(&pipe_set_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_set_, &saved_mask_);
    sigset_t pending;
    ::sigemptyset(&pending);
    ::sigpending(&pending);
    was_pending_ = ::sigismember(&pending, SIGPIPE) == 1;
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;
  ~SigpipeGuard() {
    if (raised_ && !was_pending_) {
      struct timespec no_wait = {};
      while (::sigtimedwait(&pipe_set_, nullptr, &no_wait) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  void note_broken_pipe() { raised_ = true; }

 private:
  sigset_t pipe_set_;
  sigset_t saved_mask_;
  bool was_pending_ = false;
  bool raised_ = false;
};

// The parent's ends of the child's pipes; an end is reset once it is finished with.
struct ParentPipes {
  Fd stdin_write;
  Fd stdout_read;
  Fd stderr_read;
};

// Writes the input and reads both outputs together until every pipe is finished, so that a child
// that writes much to either stream while its input is still being written cannot block.
// Returns an error number when servicing fails; stops early when stdout goes beyond the limit.
// Whether the child has ended, without reaping it (its process group stays valid for a kill).
bool child_has_ended(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) return false;
  return info.si_pid == pid;
}

int service_pipes(ParentPipes& pipes, std::string_view input, const Command& command, pid_t pid,
                  ProcessOutput& output) {
  const std::optional<std::size_t> stdout_limit = command.stdout_limit;
  const std::optional<std::chrono::steady_clock::time_point> deadline = command.deadline;
  // With a grace period the loop wakes now and then to notice the child's end.
  constexpr std::chrono::milliseconds kExitCheck(25);
  std::optional<std::chrono::steady_clock::time_point> grace_ends;
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<char> buffer(kChunk);
  SigpipeGuard sigpipe_guard;
  std::size_t written = 0;
  if (pipes.stdin_write && input.empty()) pipes.stdin_write.reset();

  auto keep_tail = [&](std::string& sink, bool& cut) {
    const std::optional<std::size_t> tail = command.keep_output_tail;
    // Cutting only once the text is twice the tail keeps the copying linear in what is read.
    if (!tail || sink.size() <= 2 * *tail) return;
    sink.erase(0, sink.size() - *tail);
    cut = true;
  };
  auto keep_stderr_ends = [&](std::string& sink, bool& cut) {
    const std::optional<std::size_t> ends = command.keep_stderr_ends;
    // As for the tail: cut only once the middle is twice what is kept, and the copying stays linear.
    if (!ends || command.keep_output_tail || sink.size() <= 4 * *ends) return;
    sink.erase(*ends, sink.size() - 2 * *ends);
    cut = true;
  };
  auto read_into = [&](Fd& fd, std::string& sink, bool limited) -> int {
    ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) return (errno == EINTR || errno == EAGAIN) ? 0 : errno;
    if (got == 0) {
      fd.reset();
      return 0;
    }
    std::size_t count = static_cast<std::size_t>(got);
    if (limited && stdout_limit && sink.size() + count > *stdout_limit) {
      sink.append(buffer.data(), *stdout_limit - sink.size());
      output.stdout_limit_exceeded = true;
      return 0;
    }
    sink.append(buffer.data(), count);
    return 0;
  };

  while (pipes.stdin_write || pipes.stdout_read || pipes.stderr_read) {
    struct pollfd fds[3];
    nfds_t count = 0;
    int stdin_slot = -1;
    int stdout_slot = -1;
    int stderr_slot = -1;
    if (pipes.stdin_write) {
      stdin_slot = static_cast<int>(count);
      fds[count++] = {pipes.stdin_write.get(), POLLOUT, 0};
    }
    if (pipes.stdout_read) {
      stdout_slot = static_cast<int>(count);
      fds[count++] = {pipes.stdout_read.get(), POLLIN, 0};
    }
    if (pipes.stderr_read) {
      stderr_slot = static_cast<int>(count);
      fds[count++] = {pipes.stderr_read.get(), POLLIN, 0};
    }
    int timeout = poll_timeout(deadline);
    if (command.output_grace_after_exit) {
      if (!grace_ends && child_has_ended(pid)) {
        grace_ends = std::chrono::steady_clock::now() + *command.output_grace_after_exit;
      }
      if (grace_ends && std::chrono::steady_clock::now() >= *grace_ends) {
        output.pipes_outlived_child = true;
        return 0;
      }
      const int wake = grace_ends ? poll_timeout(grace_ends) : static_cast<int>(kExitCheck.count());
      timeout = timeout < 0 ? wake : std::min(timeout, wake);
    }
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (ready == 0) {
      if (deadline && std::chrono::steady_clock::now() >= *deadline) {
        output.deadline_exceeded = true;
        return 0;
      }
      continue;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents & POLLNVAL) return EBADF;
    }

    // POLLERR on the input means the child closed its end; the write below then reports EPIPE.
    if (stdin_slot >= 0 && fds[stdin_slot].revents != 0) {
      ssize_t put = ::write(pipes.stdin_write.get(), input.data() + written, input.size() - written);
      if (put >= 0) {
        written += static_cast<std::size_t>(put);
        if (written == input.size()) pipes.stdin_write.reset();
      } else if (errno != EINTR && errno != EAGAIN) {
        output.stdin_errno = errno;
        if (errno == EPIPE) sigpipe_guard.note_broken_pipe();
        pipes.stdin_write.reset();
      }
    }
    // POLLHUP without POLLIN means end of file, which the read returns as 0.
    if (stdout_slot >= 0 && fds[stdout_slot].revents != 0) {
      if (int err = read_into(pipes.stdout_read, output.stdout_bytes, true)) return err;
      if (output.stdout_limit_exceeded) return 0;
      keep_tail(output.stdout_bytes, output.stdout_cut);
    }
    if (stderr_slot >= 0 && fds[stderr_slot].revents != 0) {
      if (int err = read_into(pipes.stderr_read, output.stderr_bytes, false)) return err;
      keep_tail(output.stderr_bytes, output.stderr_cut);
      keep_stderr_ends(output.stderr_bytes, output.stderr_cut);
    }
  }
  return 0;
}

}  // namespace

ExitStatus ExitStatus::exited(int code) { return ExitStatus(code, 0, false); }

ExitStatus ExitStatus::signaled(int signal, bool core_dumped) {
  TOLVANE_INVARIANT(signal > 0, "a terminating signal is positive");
  return ExitStatus(0, signal, core_dumped);
}

ExitStatus ExitStatus::from_wait_status(int wait_status) {
  if (WIFEXITED(wait_status)) return exited(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return signaled(WTERMSIG(wait_status), WCOREDUMP(wait_status));
  TOLVANE_UNREACHABLE("a child that was waited for without WUNTRACED either exited or was killed");
}

std::optional<int> ExitStatus::code() const {
  if (signal_ != 0) return std::nullopt;
  return code_;
}

std::optional<int> ExitStatus::signal() const {
  if (signal_ == 0) return std::nullopt;
  return signal_;
}

namespace {

struct SignalName {
  int number;
  const char* name;
};

// The signals named in exit-status texts; real-time signals are written by number only.
constexpr SignalName kSignalNames[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"},     {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"},     {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"},     {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"},     {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"},     {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"},     {SIGCHLD, "SIGCHLD"},
    {SIGCONT, "SIGCONT"},     {SIGSTOP, "SIGSTOP"},     {SIGTSTP, "SIGTSTP"},     {SIGTTIN, "SIGTTIN"},
    {SIGTTOU, "SIGTTOU"},     {SIGURG, "SIGURG"},       {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},
    {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},     {SIGWINCH, "SIGWINCH"},   {SIGIO, "SIGIO"},
    {SIGSYS, "SIGSYS"},       {SIGSTKFLT, "SIGSTKFLT"}, {SIGPWR, "SIGPWR"},
};

}  // namespace

std::string ExitStatus::describe() const {
  if (signal_ == 0) return "exit status: " + std::to_string(code_);
  std::string text = "signal: " + std::to_string(signal_);
  for (const SignalName& entry : kSignalNames) {
    if (entry.number == signal_) {
      text += " (";
      text += entry.name;
      text += ")";
      break;
    }
  }
  if (core_dumped_) text += " (core dumped)";
  return text;
}

std::string ProcessError::message() const { return os_error_text(errnum); }

const ProcessOutput& RunResult::output() const& {
  TOLVANE_INVARIANT(ok(), "the output of a child that did not run");
  return std::get<ProcessOutput>(value_);
}

ProcessOutput RunResult::output() && {
  TOLVANE_INVARIANT(ok(), "the output of a child that did not run");
  return std::get<ProcessOutput>(std::move(value_));
}

const ProcessError& RunResult::error() const {
  TOLVANE_INVARIANT(!ok(), "the error of a child that ran");
  return std::get<ProcessError>(value_);
}

RunResult run_process(const Command& command) {
  TOLVANE_INVARIANT(!command.argv.empty(), "a command names its program");
  auto start_failed = [](int err) { return ProcessError{ProcessErrorKind::StartFailed, err}; };

  for (const std::string& arg : command.argv) {
    if (has_nul(arg)) return start_failed(EINVAL);
  }
  std::string working_directory;
  if (command.working_directory) {
    working_directory = command.working_directory->native();
    if (has_nul(working_directory)) return start_failed(EINVAL);
  }
  std::vector<std::string> env;
  if (int err = build_environment(command, env)) return start_failed(err);
  if (command.argv[0].empty()) return ProcessError{ProcessErrorKind::ProgramNotFound, ENOENT};
  std::vector<std::string> candidates = exec_candidates(command.argv[0], env);

  // The child's ends, then the parent's.
  Fd child_stdin;
  Fd child_stdout;
  Fd child_stderr;
  ParentPipes pipes;
  Fd error_read;
  Fd error_write;
  int err = command.stdin_bytes ? make_pipe(child_stdin, pipes.stdin_write) : open_dev_null(O_RDONLY, child_stdin);
  if (!err) err = make_pipe(pipes.stdout_read, child_stdout);
  if (!err) {
    err = command.capture_stderr ? make_pipe(pipes.stderr_read, child_stderr) : open_dev_null(O_WRONLY, child_stderr);
  }
  if (!err) err = make_pipe(error_read, error_write);
  for (const Fd* fd : {&pipes.stdin_write, &pipes.stdout_read, &pipes.stderr_read}) {
    if (!err && *fd) err = set_nonblocking(*fd);
  }
  if (err) return start_failed(err);

  ChildPlan plan;
  for (const std::string& arg : command.argv) plan.argv.push_back(const_cast<char*>(arg.c_str()));
  plan.argv.push_back(nullptr);
  for (const std::string& entry : env) plan.envp.push_back(const_cast<char*>(entry.c_str()));
  plan.envp.push_back(nullptr);
  for (const std::string& candidate : candidates) plan.candidates.push_back(candidate.c_str());
  if (command.working_directory) plan.working_directory = working_directory.c_str();
  plan.stdin_fd = child_stdin.get();
  plan.stdout_fd = child_stdout.get();
  plan.stderr_fd = child_stderr.get();
  plan.error_fd = error_write.get();
  plan.highest_fd = highest_possible_fd();
  plan.parent = ::getpid();

  // Ends what the child left running on every way out below; does nothing unless adopting began.
  struct DescendantsEnd {
    ~DescendantsEnd() { end_adopted_descendants(); }
  } descendants_end;
  if (command.end_descendants) (void)begin_adopting_descendants();

  pid_t pid = 0;
  {
    // Until the child is recorded, an ending signal waits, so that the handler cannot miss it.
    ChildSignalBlock block;
    // The child shares the memory of this process until its exec, without copying it (which takes tens of
    // milliseconds for a large generation): it only reads the plan and makes system calls, and this thread
    // waits meanwhile.
    pid = ::vfork();
    if (pid == 0) become_program(plan);
    if (pid > 0) {
      ::setpgid(pid, pid);
      set_running_child(pid);
    }
  }
  if (pid < 0) return start_failed(errno);

  child_stdin.reset();
  child_stdout.reset();
  child_stderr.reset();
  error_write.reset();

  // The error pipe reaches end of file at a successful exec; before that the child writes one record.
  ChildFailure failure{};
  std::size_t got = 0;
  int read_error = 0;
  while (got < sizeof failure) {
    ssize_t n = ::read(error_read.get(), reinterpret_cast<char*>(&failure) + got, sizeof failure - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      read_error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  error_read.reset();
  int wait_status = 0;
  if (read_error != 0 || (got != 0 && got != sizeof failure)) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    (void)reap(pid, wait_status);
    return start_failed(read_error != 0 ? read_error : EIO);
  }
  if (got == sizeof failure) {
    (void)reap(pid, wait_status);
    bool not_found = failure.stage == ChildStage::Exec && failure.errnum == ENOENT;
    return ProcessError{not_found ? ProcessErrorKind::ProgramNotFound : ProcessErrorKind::StartFailed,
                        failure.errnum};
  }

  ProcessOutput output;
  std::string_view input = command.stdin_bytes ? std::string_view(*command.stdin_bytes) : std::string_view();
  int service_error = service_pipes(pipes, input, command, pid, output);
  if (service_error != 0 || output.stdout_limit_exceeded || output.deadline_exceeded || output.pipes_outlived_child) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
  pipes = ParentPipes{};
  if (const std::optional<std::size_t> tail = command.keep_output_tail) {
    for (auto [sink, cut] : {std::pair{&output.stdout_bytes, &output.stdout_cut},
                             std::pair{&output.stderr_bytes, &output.stderr_cut}}) {
      if (sink->size() <= *tail) continue;
      sink->erase(0, sink->size() - *tail);
      *cut = true;
    }
  }
  if (const std::optional<std::size_t> ends = command.keep_stderr_ends;
      ends && !command.keep_output_tail && output.stderr_bytes.size() > 2 * *ends) {
    output.stderr_bytes.erase(*ends, output.stderr_bytes.size() - 2 * *ends);
    output.stderr_cut = true;
  }
  int wait_error = reap(pid, wait_status);
  if (service_error != 0) return ProcessError{ProcessErrorKind::WaitFailed, service_error};
  if (wait_error != 0) return ProcessError{ProcessErrorKind::WaitFailed, wait_error};
  output.status = ExitStatus::from_wait_status(wait_status);
  return output;
}

}  // namespace tolvane::platform
