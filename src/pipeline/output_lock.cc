// One generation at a time in an output directory.
#include "pipeline/output_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/error.h"
#include "base/text_display.h"
#include "pipeline/interrupted_commits.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

base::Error lock_error(const fs::path& path, int code) {
  return base::errors::WriteOutput{path, base::IoError::from_errno(code)};
}

base::Status settle(const fs::path& output, const Notify& notify) {
  TOLVANE_ASSIGN_OR_RETURN(const std::vector<SettledCommit> settled, settle_interrupted_commits(output));
  if (notify) {
    for (const SettledCommit& commit : settled) notify(settled_commit_notice(output, commit));
  }
  return {};
}

}  // namespace

base::Status OutputLock::create_missing(const fs::path& output) {
  std::vector<fs::path> missing;
  for (fs::path path = output; !path.empty(); path = path.parent_path()) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) break;
    if (errno != ENOENT) return lock_error(path, errno);
    missing.push_back(path);
    if (path == path.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0) {
      created_.push_back(*it);
      continue;
    }
    // Made a moment ago by another generation, or "out/" and "out" naming one directory.
    struct stat info {};
    if (errno != EEXIST || ::stat(it->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return lock_error(*it, errno);
  }
  return {};
}

base::Result<OutputLock> OutputLock::take(const fs::path& output, const Notify& notify) {
  OutputLock held;
  bool told = false;
  auto waiting = [&](pid_t holder) {
    if (!notify || std::exchange(told, true)) return;
    const std::string whose = holder > 0 ? "the generation into " + base::display_path(output) + " (process " +
                                               std::to_string(holder) + ")"
                                         : "another generation into " + base::display_path(output);
    notify("note: waiting for " + whose + " to finish");
  };
  // The generation waited for may remove the directory it made, when it fails: it is made again.
  int code = ENOENT;
  for (int attempt = 0; attempt < 16 && code == ENOENT; ++attempt) {
    TOLVANE_TRY(held.create_missing(output));
    code = held.lock_.lock(output, waiting);
  }
  if (code != 0) return lock_error(output, code);
  TOLVANE_TRY(settle(output, notify));
  return held;
}

base::Status OutputLock::settle_if_free(const fs::path& output, const Notify& notify) {
  struct stat info {};
  if (::lstat(output.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  platform::DirectoryLock lock;
  if (lock.lock(output, nullptr) != 0) return {};
  return settle(output, notify);
}

OutputLock::~OutputLock() {
  // Still held: a generation waiting for it finds the directory gone, and makes it again.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) ::rmdir(it->c_str());
}

}  // namespace tolvane::pipeline
