// Telling where a mount begins.
#pragma once

#include <filesystem>
#include <vector>

namespace tolvane::platform {

// Whether the directory at `path` (not followed when a link) is the root of a mount: a file system, or a bind
// mount of a directory, mounted there. Renames cannot cross it.
bool is_mount_point(const std::filesystem::path& path);

// The same of an open directory. System calls only, so a handler of the ending signals may ask.
bool is_mount_root(int directory);

// The mount points strictly below `directory` (by its real path) in the process's mount table, as paths below
// `directory` as given, outermost first; none when the directory or the table (/proc/self/mountinfo) cannot be
// read.
std::vector<std::filesystem::path> mount_points_below(const std::filesystem::path& directory);

}  // namespace tolvane::platform
