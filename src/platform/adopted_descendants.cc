// Ending what a child leaves running, through the child subreaper attribute and /proc.
#include "platform/adopted_descendants.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/raw_directory.h"

namespace tolvane::platform {

namespace {

std::atomic<bool> adopting{false};

// The decimal number at the start of `text`, or -1.
long leading_number(const char* text) {
  if (*text < '0' || *text > '9') return -1;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

// The parent process id that /proc/<pid>/stat gives, or -1. The command name may hold spaces and
// parentheses, so the fields are counted after its last ')'.
long parent_of(const char* pid_text) {
  char path[64] = "/proc/";
  std::size_t at = 6;
  for (const char* c = pid_text; *c != '\0' && at + 6 < sizeof path; ++c) path[at++] = *c;
  for (const char* c = "/stat"; *c != '\0'; ++c) path[at++] = *c;
  path[at] = '\0';
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char stat[512];
  const ssize_t got = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  if (got <= 0) return -1;
  stat[got] = '\0';
  const char* close_paren = nullptr;
  for (const char* c = stat; *c != '\0'; ++c) {
    if (*c == ')') close_paren = c;
  }
  // ") S 1234": the state, then the parent.
  if (close_paren == nullptr || close_paren[1] != ' ' || close_paren[2] == '\0' || close_paren[3] != ' ') return -1;
  return leading_number(close_paren + 4);
}

constexpr int kMaxKilledPerRound = 256;

// Kills the processes whose parent is this one (at most `capacity`), writing their ids; the number killed.
int kill_children(pid_t self, pid_t* killed, int capacity) {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  int count = 0;
  for_each_directory_entry(proc, [&](const char* name) {
    const long pid = leading_number(name);
    if (pid > 0 && parent_of(name) == self) {
      ::kill(static_cast<pid_t>(pid), SIGKILL);
      killed[count++] = static_cast<pid_t>(pid);
    }
    return count < capacity;
  });
  ::close(proc);
  return count;
}

}  // namespace

bool begin_adopting_descendants() {
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return false;
  adopting.store(true);
  return true;
}

void end_adopted_descendants() {
  if (!adopting.load()) return;
  const int saved_errno = errno;
  const pid_t self = ::getpid();
  // Each round ends one generation; a descendant that keeps forking is caught when its parent dies.
  pid_t killed[kMaxKilledPerRound];
  for (int round = 0; round < 1000; ++round) {
    const int count = kill_children(self, killed, kMaxKilledPerRound);
    int status = 0;
    for (int i = 0; i < count; ++i) {
      while (::waitpid(killed[i], &status, 0) < 0 && errno == EINTR) {
      }
    }
    // Children that ended by themselves meanwhile.
    bool reaped = false;
    while (::waitpid(-1, &status, WNOHANG) > 0) reaped = true;
    if (count == 0 && !reaped) break;
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  adopting.store(false);
  errno = saved_errno;
}

}  // namespace tolvane::platform
