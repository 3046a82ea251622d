// Directories removed when the process is ended by a signal.
#include "platform/exit_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/child_signals.h"
#include "platform/mount_point.h"
#include "platform/raw_directory.h"

namespace tolvane::platform {

namespace {

struct Slot {
  bool used = false;
  char path[PATH_MAX] = {};
};

// Changed only with the ending signals blocked, so the handler never sees a slot half written, and under the
// lock, since a thread may give back its directory while another registers one.
std::array<Slot, 4> slots;
std::mutex slots_lock;

constexpr int kMaxDepth = 128;

// Read by the handler, so lock-free.
std::atomic<int> writes_under_way{0};
std::atomic<bool> removing{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes `name` under the directory `parent`; a directory's entries first. Entries removed while a directory
// is read may move later ones, so it is read again until only the dot entries remain.
void remove_entry(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT || depth > kMaxDepth) return;
  const int directory = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0) return;
  // What is mounted there is not the tree's: it stays, with the directories above it.
  if (is_mount_root(directory)) {
    ::close(directory);
    return;
  }
  for (int pass = 0; pass < 64; ++pass) {
    bool removed_any = false;
    ::lseek(directory, 0, SEEK_SET);
    for_each_directory_entry(directory, [&](const char* entry) {
      if (is_dot_entry(entry)) return true;
      remove_entry(directory, entry, depth + 1);
      removed_any = true;
      return true;
    });
    if (!removed_any) break;
  }
  ::close(directory);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

bool register_cleanup_directory(const std::filesystem::path& directory) {
  if (directory.native().size() >= PATH_MAX) return false;
  ChildSignalBlock block;
  const std::lock_guard lock(slots_lock);
  for (Slot& slot : slots) {
    if (slot.used) continue;
    std::memcpy(slot.path, directory.c_str(), directory.native().size() + 1);
    slot.used = true;
    return true;
  }
  return false;
}

void unregister_cleanup_directory(const std::filesystem::path& directory) {
  ChildSignalBlock block;
  const std::lock_guard lock(slots_lock);
  for (Slot& slot : slots) {
    if (slot.used && directory.native() == slot.path) slot.used = false;
  }
}

CleanupDirectoryWrite::CleanupDirectoryWrite() {
  // Counted first: the handler then either sees the write under way or has begun before the check below.
  writes_under_way.fetch_add(1);
  allowed_ = !removing.load();
}

CleanupDirectoryWrite::~CleanupDirectoryWrite() { writes_under_way.fetch_sub(1); }

void remove_cleanup_directories() {
  const int saved_errno = errno;
  removing.store(true);
  while (writes_under_way.load() != 0) {
    const struct timespec pause = {0, 100'000};
    ::nanosleep(&pause, nullptr);
  }
  for (Slot& slot : slots) {
    if (slot.used) remove_entry(AT_FDCWD, slot.path, 0);
  }
  errno = saved_errno;
}

}  // namespace tolvane::platform
