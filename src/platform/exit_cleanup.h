// Directories removed when the process is ended by a signal, so that a stopped run leaves no temporary trees.
#pragma once

#include <filesystem>

#include "platform/child_signals.h"

namespace tolvane::platform {

// Registers a directory that a terminating signal removes with its content; false when every slot is taken
// (a few directories at a time are all a command holds). The caller removes it itself on every other path,
// then unregisters it.
bool register_cleanup_directory(const std::filesystem::path& directory);
void unregister_cleanup_directory(const std::filesystem::path& directory);

// Held around one write into a registered directory by a thread that may run beside the handler of the ending
// signals: the handler waits for every write under way before it removes the directories, and once it has begun
// no write gets under way, so none lands in a directory already emptied. The ending signals wait on the holding
// thread meanwhile, so the handler never waits for its own thread.
class CleanupDirectoryWrite {
 public:
  CleanupDirectoryWrite();
  ~CleanupDirectoryWrite();
  CleanupDirectoryWrite(const CleanupDirectoryWrite&) = delete;
  CleanupDirectoryWrite& operator=(const CleanupDirectoryWrite&) = delete;

  // False once the directories are being removed: the write must not be made.
  bool allowed() const { return allowed_; }

 private:
  ChildSignalBlock block_;
  bool allowed_;
};

// Removes every registered directory with its content, once the writes under way are done. Only
// async-signal-safe system calls: the handler of the ending signals calls it.
void remove_cleanup_directories();

}  // namespace tolvane::platform
