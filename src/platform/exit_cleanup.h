// Directories removed when the process is ended by a signal, so that a stopped run leaves no temporary trees.
#pragma once

#include <filesystem>

namespace tolvane::platform {

// Registers a directory that a terminating signal removes with its content; false when every slot is taken
// (a few directories at a time are all a command holds). The caller removes it itself on every other path,
// then unregisters it.
bool register_cleanup_directory(const std::filesystem::path& directory);
void unregister_cleanup_directory(const std::filesystem::path& directory);

// Removes every registered directory with its content. Only async-signal-safe system calls: the handler of
// the ending signals calls it.
void remove_cleanup_directories();

}  // namespace tolvane::platform
