// Telling where a mount begins.
#include "platform/mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace tolvane::platform {

namespace {

// Older C library headers lack the attribute; the kernel has given it since Linux 5.8.
#ifndef STATX_ATTR_MOUNT_ROOT
constexpr unsigned long long kMountRoot = 0x00002000;
#else
constexpr unsigned long long kMountRoot = STATX_ATTR_MOUNT_ROOT;
#endif

}  // namespace

bool is_mount_point(const std::filesystem::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0) return false;
  if ((info.stx_attributes_mask & kMountRoot) != 0) return (info.stx_attributes & kMountRoot) != 0;
  // An older kernel: a mount of another file system at least shows in the device number.
  struct stat own {};
  struct stat above {};
  const std::string parent = path.native() + "/..";
  return ::lstat(path.c_str(), &own) == 0 && S_ISDIR(own.st_mode) && ::stat(parent.c_str(), &above) == 0 &&
         own.st_dev != above.st_dev;
}

}  // namespace tolvane::platform
