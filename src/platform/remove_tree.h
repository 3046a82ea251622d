// Removing a directory tree quickly on a busy disk.
#pragma once

#include <filesystem>

namespace tolvane::platform {

// Removes the directory and everything below it without following links, as std::filesystem::remove_all does,
// but with the removals of the files spread over a few threads: each removal may wait on the disk, and the
// waits overlap. It never enters a mount point (a file system or a bind mount mounted below the directory, or at
// it): that stays, with the directories above it. What cannot be removed stays, without a word.
void remove_tree(const std::filesystem::path& directory);

}  // namespace tolvane::platform
