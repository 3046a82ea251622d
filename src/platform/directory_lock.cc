// A lock on a directory itself.
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tolvane::platform {

namespace {

// Whether the open directory is still the one named `path`: whoever held it before may have removed it.
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int flock_retrying(int fd, int how) {
  while (::flock(fd, how) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int DirectoryLock::lock(const std::filesystem::path& path, const std::function<void(pid_t)>& waiting) {
  bool told = false;
  // Each round finds the directory gone or replaced only when its holder removed it meanwhile.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    int code = flock_retrying(fd, LOCK_EX | LOCK_NB);
    if (code == EWOULDBLOCK) {
      if (!waiting) {
        ::close(fd);
        return EWOULDBLOCK;
      }
      if (!told) waiting(flock_holder(fd));
      told = true;
      code = flock_retrying(fd, LOCK_EX);
    }
    // A file system without locks (some network file systems): no one else can take it either.
    if (code != 0 && code != EWOULDBLOCK && code != ENOLCK && code != EOPNOTSUPP && code != EBADF) {
      ::close(fd);
      return code;
    }
    if (!still_named(fd, path)) {
      ::close(fd);
      continue;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 0;
  }
  return EAGAIN;
}

pid_t flock_holder(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return 0;
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return 0;
  // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's line has "->" after the number.
  char line[512];
  pid_t holder = 0;
  while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    char kind[16] = {};
    long pid = 0;
    unsigned major_number = 0;
    unsigned minor_number = 0;
    unsigned long inode = 0;
    if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &major_number, &minor_number, &inode) != 5) {
      continue;
    }
    if (std::strcmp(kind, "FLOCK") == 0 && major_number == major(info.st_dev) && minor_number == minor(info.st_dev) &&
        inode == info.st_ino) {
      holder = static_cast<pid_t>(pid);
    }
  }
  std::fclose(locks);
  return holder;
}

}  // namespace tolvane::platform
