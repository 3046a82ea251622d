// One generation at a time in an output directory: from its checks of what is there to its tree in place, a
// generation holds a lock on the output directory itself, which leaves nothing behind (platform/directory_lock.h).
// Another generation into it waits, saying for whom; two SDKs are never mixed in one tree. Whoever takes the lock
// first settles what a generation killed while moving its files left (pipeline/interrupted_commits.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/directory_lock.h"

namespace tolvane::pipeline {

// Where a generation says at once what it does or found, before its status line: a line after "tolvane: ".
using Notify = std::function<void(const std::string&)>;

class OutputLock {
 public:
  // Creates the output directory with its missing parents and locks it, waiting while another generation holds
  // it (`notify` says so, naming that process); then settles an interrupted commit there, saying so.
  [[nodiscard]] static base::Result<OutputLock> take(const std::filesystem::path& output, const Notify& notify);

  // When the output directory is there and no generation holds it: settles an interrupted commit there, saying so,
  // and lets go of it. Nothing is created, and nothing waits.
  [[nodiscard]] static base::Status settle_if_free(const std::filesystem::path& output, const Notify& notify);

  // Removes the directories that `take` created unless `keep_created` was called (the tree is in place), then lets
  // go of the lock.
  ~OutputLock();
  OutputLock(OutputLock&&) noexcept = default;
  OutputLock& operator=(OutputLock&&) = delete;
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

  void keep_created() { created_.clear(); }
  // Whether `take` made the output directory itself.
  bool created_output() const { return !created_.empty(); }

 private:
  OutputLock() = default;
  base::Status create_missing(const std::filesystem::path& output);

  platform::DirectoryLock lock_;
  std::vector<std::filesystem::path> created_;  // outermost first
};

}  // namespace tolvane::pipeline
