// Directories removed when the process is ended by a signal.
#include "platform/exit_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/child_signals.h"

namespace tolvane::platform {

namespace {

struct Slot {
  bool used = false;
  char path[PATH_MAX] = {};
};

// Changed only with the ending signals blocked, so the handler never sees a slot half written.
std::array<Slot, 4> slots;

// The layout of one record of getdents64, which glibc does not declare.
struct DirectoryRecord {
  ino64_t inode;
  off64_t next;
  unsigned short length;
  unsigned char type;
  char name[1];
};

constexpr int kMaxDepth = 128;

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes `name` under the directory `parent`; a directory's entries first. Entries removed while a directory
// is read may move later ones, so it is read again until only the dot entries remain.
void remove_entry(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT || depth > kMaxDepth) return;
  const int directory = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0) return;
  alignas(DirectoryRecord) char buffer[2048];
  for (int pass = 0; pass < 64; ++pass) {
    bool removed_any = false;
    ::lseek(directory, 0, SEEK_SET);
    while (true) {
      const long got = ::syscall(SYS_getdents64, directory, buffer, sizeof buffer);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        const auto* record = reinterpret_cast<const DirectoryRecord*>(buffer + at);
        at += record->length;
        if (is_dot_entry(record->name)) continue;
        remove_entry(directory, record->name, depth + 1);
        removed_any = true;
      }
    }
    if (!removed_any) break;
  }
  ::close(directory);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

bool register_cleanup_directory(const std::filesystem::path& directory) {
  if (directory.native().size() >= PATH_MAX) return false;
  ChildSignalBlock block;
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
  for (Slot& slot : slots) {
    if (slot.used && directory.native() == slot.path) slot.used = false;
  }
}

void remove_cleanup_directories() {
  const int saved_errno = errno;
  for (Slot& slot : slots) {
    if (slot.used) remove_entry(AT_FDCWD, slot.path, 0);
  }
  errno = saved_errno;
}

}  // namespace tolvane::platform
