// Ending the running child with the process: the signal handler and the record of the running child.
#include "platform/child_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/adopted_descendants.h"
#include "platform/exit_cleanup.h"

namespace tolvane::platform {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler, so lock-free; one child runs at a time.
std::atomic<pid_t> running_child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

sigset_t ending_signal_set() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal : kEndingSignals) ::sigaddset(&set, signal);
  return set;
}

// Only async-signal-safe calls: kill, waitpid, sigaction, raise, and the system calls of the two clean-ups.
void end_child_and_self(int signal) {
  const int saved_errno = errno;
  if (const pid_t child = running_child.load(); child > 0) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  end_adopted_descendants();
  remove_cleanup_directories();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  ::sigaction(signal, &default_action, nullptr);
  // SA_NODEFER leaves the signal unblocked here, so it ends the process at once with its usual status.
  ::raise(signal);
  errno = saved_errno;
}

}  // namespace

void install_child_ending_signal_handlers() {
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = end_child_and_self;
    action.sa_flags = SA_NODEFER;
    action.sa_mask = ending_signal_set();
    ::sigdelset(&action.sa_mask, signal);
    ::sigaction(signal, &action, nullptr);
  }
}

ChildSignalBlock::ChildSignalBlock() {
  const sigset_t set = ending_signal_set();
  ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

ChildSignalBlock::~ChildSignalBlock() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

void set_running_child(pid_t pid) { running_child.store(pid); }

void reset_child_ending_signals_to_default() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigemptyset(&default_action.sa_mask);
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    // A signal ignored from the start stays ignored in the child too, as exec would leave it.
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      ::sigaction(signal, &default_action, nullptr);
    }
  }
}

}  // namespace tolvane::platform
