// Telling where a mount begins.
#pragma once

#include <filesystem>

namespace tolvane::platform {

// Whether the directory at `path` (not followed when a link) is the root of a mount: a file system, or a bind
// mount of a directory, mounted there. Renames cannot cross it.
bool is_mount_point(const std::filesystem::path& path);

}  // namespace tolvane::platform
