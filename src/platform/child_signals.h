// Ending the running child with the process: a terminating signal kills and reaps the child that the process
// runner started before the process itself ends by that signal.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace tolvane::platform {

// Installs handlers for SIGTERM, SIGINT and SIGHUP (a signal that the process was started ignoring stays
// ignored). On a signal the handler kills the process group of the running child, reaps the child, and
// ends the process by the same signal, so its parent sees the usual status. Call once, before any thread
// starts; every other thread than the one that runs children then blocks the signals (ChildSignalBlock).
void install_child_ending_signal_handlers();

// Blocks the signals above on the calling thread while it lives. The process runner holds one from before
// the fork until the child is recorded, so the handler never misses a child.
class ChildSignalBlock {
 public:
  ChildSignalBlock();
  ~ChildSignalBlock();
  ChildSignalBlock(const ChildSignalBlock&) = delete;
  ChildSignalBlock& operator=(const ChildSignalBlock&) = delete;

 private:
  sigset_t saved_;  // the thread's previous signal mask
};

// The child that a signal must end; 0 when none runs. Set it after the fork (signals blocked), clear it once
// the child has ended but before it is reaped, so that its process id cannot be reused meanwhile.
void set_running_child(pid_t pid);

// The signals that end the child (for a child that must start with their default dispositions).
void reset_child_ending_signals_to_default();

}  // namespace tolvane::platform
