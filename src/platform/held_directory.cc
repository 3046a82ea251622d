// Temporary directories held by a lock on the directory itself.
#include "platform/held_directory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/mount_point.h"
#include "platform/raw_directory.h"

namespace tolvane::platform {

namespace {

int open_directory(int at, const char* path) {
  return ::openat(at, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool take_lock(int fd, int how) {
  while (::flock(fd, how) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Whether the open directory is still the one named `name` in `at`: whoever held it before may have removed it.
bool still_named(int fd, int at, const char* name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::fstatat(at, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A directory of another user in a shared parent (/dev/shm, /tmp) is that user's to remove: its owner could
// change it while it is removed, and removing goes by paths.
bool owned_by_caller(int fd) {
  struct stat opened {};
  return ::fstat(fd, &opened) == 0 && opened.st_uid == ::geteuid();
}

bool has_made_name(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (const char c : name.substr(prefix.size())) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

HeldDirectory::~HeldDirectory() {
  if (lock_ >= 0) ::close(lock_);
}

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept
    : path_(std::move(other.path_)), lock_(std::exchange(other.lock_, -1)) {}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
  if (this != &other) {
    if (lock_ >= 0) ::close(lock_);
    path_ = std::move(other.path_);
    lock_ = std::exchange(other.lock_, -1);
  }
  return *this;
}

int HeldDirectory::create(std::string pattern) {
  // Between its making and its lock, another process may take the fresh directory for an abandoned one and
  // remove it; waiting for its lock then finds it gone, and another is made.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = pattern;
    if (::mkdtemp(name.data()) == nullptr) return errno;
    const int fd = open_directory(AT_FDCWD, name.c_str());
    if (fd < 0) {
      const int code = errno;
      ::rmdir(name.c_str());
      return code;
    }
    // Without locks on this file system no one can take the directory for abandoned either.
    const bool locked = take_lock(fd, LOCK_EX);
    if (locked && !still_named(fd, AT_FDCWD, name.c_str())) {
      ::close(fd);
      continue;
    }
    if (lock_ >= 0) ::close(lock_);
    path_ = std::move(name);
    lock_ = fd;
    return 0;
  }
  return EEXIST;
}

std::vector<HeldDirectory> take_abandoned_directories(const std::filesystem::path& parent, std::string_view prefix) {
  std::vector<HeldDirectory> taken;
  const int directory = open_directory(AT_FDCWD, parent.c_str());
  if (directory < 0) return taken;
  std::vector<std::string> names;
  for_each_directory_entry(directory, [&](const char* name) {
    if (has_made_name(name, prefix)) names.emplace_back(name);
    return true;
  });
  for (const std::string& name : names) {
    const int fd = open_directory(directory, name.c_str());
    if (fd < 0) continue;
    // Another user's, held by a running process, or on a file system without locks: left alone. So is a mount
    // point of that name: no process made it, and what is mounted there is not a leftover.
    if (is_mount_root(fd) || !owned_by_caller(fd) || !take_lock(fd, LOCK_EX | LOCK_NB) ||
        !still_named(fd, directory, name.c_str())) {
      ::close(fd);
      continue;
    }
    taken.push_back(HeldDirectory(parent / name, fd));
  }
  ::close(directory);
  return taken;
}

}  // namespace tolvane::platform
