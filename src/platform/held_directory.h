// Temporary directories that say whether the process that made them still runs: the maker holds a lock on the
// directory itself, which the system lets go of however the process ends, even when it is killed outright. A
// directory of the kind whose lock can be taken was left behind by a process that is gone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::platform {

class HeldDirectory {
 public:
  HeldDirectory() = default;
  // Lets go of the lock; the directory stays.
  ~HeldDirectory();
  HeldDirectory(HeldDirectory&& other) noexcept;
  HeldDirectory& operator=(HeldDirectory&& other) noexcept;
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

  // Makes a fresh directory from `pattern` (a path ending in "XXXXXX", as for mkdtemp) and holds it; 0, or the
  // error number of the failure. On a file system without locks the directory is made all the same, and stays
  // when its maker is killed.
  int create(std::string pattern);

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit HeldDirectory(std::filesystem::path path, int lock) : path_(std::move(path)), lock_(lock) {}
  friend std::vector<HeldDirectory> take_abandoned_directories(const std::filesystem::path&, std::string_view);

  std::filesystem::path path_;
  int lock_ = -1;
};

// The directories in `parent` named `prefix` followed by six letters or digits that no running process holds,
// that belong to the caller's user and that are no mount point, each now held by the caller, who removes them:
// directories only, never through a link. One listing of `parent`.
std::vector<HeldDirectory> take_abandoned_directories(const std::filesystem::path& parent, std::string_view prefix);

}  // namespace tolvane::platform
