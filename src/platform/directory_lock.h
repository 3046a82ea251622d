// A lock on a directory itself, held while the object lives: the system lets go of it however its holder ends,
// killed outright even, and nothing is written for it, so it leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace tolvane::platform {

class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Locks the directory at `path` (never through a symbolic link). While another process holds it: with
  // `waiting`, calls it once with that process's id (0 when it cannot be told) and waits; without, gives up with
  // EWOULDBLOCK. A directory removed or replaced while it was waited for is opened again. 0, or the error number
  // of the failure; on a file system without locks the lock is taken as held all the same.
  int lock(const std::filesystem::path& path, const std::function<void(pid_t)>& waiting);

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The process that holds a lock taken with flock on the open file, from the system's list of locks; 0 when none
// is listed or the list cannot be read.
pid_t flock_holder(int fd);

}  // namespace tolvane::platform
