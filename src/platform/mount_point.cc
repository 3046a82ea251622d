// Telling where a mount begins.
#include "platform/mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace tolvane::platform {

namespace {

// Older C library headers lack the attribute; the kernel has given it since Linux 5.8.
#ifndef STATX_ATTR_MOUNT_ROOT
constexpr unsigned long long kMountRoot = 0x00002000;
#else
constexpr unsigned long long kMountRoot = STATX_ATTR_MOUNT_ROOT;
#endif

// A field of the mount table, with its octal escapes (a space is "\040") undone.
std::string unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

}  // namespace

bool is_mount_root(int directory) {
  struct statx info {};
  if (::statx(directory, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) == 0 &&
      (info.stx_attributes_mask & kMountRoot) != 0) {
    return (info.stx_attributes & kMountRoot) != 0;
  }
  struct stat own {};
  struct stat above {};
  return ::fstat(directory, &own) == 0 && ::fstatat(directory, "..", &above, 0) == 0 && own.st_dev != above.st_dev;
}

std::vector<std::filesystem::path> mount_points_below(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> found;
  std::error_code code;
  const std::filesystem::path real = std::filesystem::canonical(directory, code);
  if (code) return found;
  std::ifstream table("/proc/self/mountinfo");
  const std::string prefix = real == real.root_path() ? real.native() : real.native() + "/";
  for (std::string line; std::getline(table, line);) {
    // The fifth field is the mount point.
    std::size_t start = 0;
    for (int field = 0; field < 4 && start != std::string::npos; ++field) {
      start = line.find(' ', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) continue;
    const std::string point = unescaped(std::string_view(line).substr(start, line.find(' ', start) - start));
    if (point.size() > prefix.size() && point.starts_with(prefix)) {
      found.push_back(directory / point.substr(prefix.size()));
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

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
