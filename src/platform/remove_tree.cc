// Removing a directory tree with the file removals spread over a few threads.
#include "platform/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/mount_point.h"
#include "platform/parallel_for.h"

namespace tolvane::platform {

namespace fs = std::filesystem;

namespace {

// Below this many files a thread, fewer threads are as quick.
constexpr std::size_t kFilesPerThread = 32;
// A removal mostly waits: on a file system that gives the freed blocks back to the device at once (mounted with
// `discard`, without a journal), each removal of a file waits for the device, and many waits overlap; more
// threads than cores still help, up to about this many.
constexpr std::size_t kRemovingThreads = 32;
// Directories read but not yet removed are held open, so that their files are removed through them; past this
// many, what was gathered is removed before the walk goes on, which keeps well below the limit of open files.
constexpr std::size_t kHeldDirectories = 256;

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Every removal goes through a directory held open since it was read, by a name inside it: a directory of the
// tree that someone swaps for a link meanwhile is never followed, so nothing outside the tree can go.
class TreeRemoval {
 public:
  // Empties the open directory `root` (taking it), without removing it.
  void empty(int root) {
    directories_.push_back({root, -1, {}, {}, 0});
    read(0);
    while (!walk_.empty()) {
      Directory& top = directories_[walk_.back()];
      if (top.next_child == top.children.size()) {
        walk_.pop_back();
        continue;
      }
      const std::string name = top.children[top.next_child++];
      const int parent_fd = top.fd;
      const std::size_t parent = walk_.back();
      const int fd = ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;
      // What is mounted below the tree (a volume, a bind mount of another directory) is not the tree's.
      if (is_mount_root(fd)) {
        ::close(fd);
        continue;
      }
      directories_.push_back({fd, static_cast<int>(parent), name, {}, 0});
      read(directories_.size() - 1);
      if (directories_.size() - walk_.size() >= kHeldDirectories) remove_gathered();
    }
    remove_gathered();
  }

 private:
  struct Directory {
    int fd;
    int parent;        // index in directories_, -1 for the root
    std::string name;  // in the parent
    std::vector<std::string> children;
    std::size_t next_child;
  };
  struct File {
    std::size_t directory;
    std::string name;
  };

  // Lists one directory from its entries' types, with a status only where the file system gives none (the
  // standard iterator takes a status of every entry), and puts it on the walk.
  void read(std::size_t index) {
    walk_.push_back(index);
    const int listing = ::dup(directories_[index].fd);
    if (listing < 0) return;
    DIR* stream = ::fdopendir(listing);
    if (stream == nullptr) {
      ::close(listing);
      return;
    }
    while (const dirent* entry = ::readdir(stream)) {
      if (is_dot_entry(entry->d_name)) continue;
      bool is_directory = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat info {};
        is_directory = ::fstatat(directories_[index].fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
      }
      if (is_directory) directories_[index].children.emplace_back(entry->d_name);
      else files_.push_back({index, entry->d_name});
    }
    ::closedir(stream);
  }

  // Removes the files gathered so far, over a few threads, then each directory whose walk is done, deepest first
  // (a directory is done after those below it), and lets go of those directories. A directory that holds what
  // could not go (a mount point) stays.
  void remove_gathered() {
    parallel_for(
        files_.size(),
        [&](std::size_t i) { ::unlinkat(directories_[files_[i].directory].fd, files_[i].name.c_str(), 0); },
        kFilesPerThread, kRemovingThreads);
    files_.clear();
    std::vector<bool> walking(directories_.size(), false);
    for (const std::size_t index : walk_) walking[index] = true;
    // Children come after their parents in directories_, so going backwards removes the deepest first.
    for (std::size_t i = directories_.size(); i-- > 0;) {
      const Directory& directory = directories_[i];
      if (walking[i] || directory.parent < 0) continue;
      ::unlinkat(directories_[static_cast<std::size_t>(directory.parent)].fd, directory.name.c_str(), AT_REMOVEDIR);
    }
    // Keep the directories still being walked; their indices move, so the walk and the parents are renumbered.
    std::vector<Directory> kept;
    std::vector<int> renumbered(directories_.size(), -1);
    for (std::size_t i = 0; i < directories_.size(); ++i) {
      if (!walking[i]) {
        ::close(directories_[i].fd);
        continue;
      }
      renumbered[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(directories_[i]));
    }
    for (Directory& directory : kept) {
      if (directory.parent >= 0) directory.parent = renumbered[static_cast<std::size_t>(directory.parent)];
    }
    for (std::size_t& index : walk_) index = static_cast<std::size_t>(renumbered[index]);
    directories_ = std::move(kept);
  }

  std::vector<Directory> directories_;  // read and not yet removed, each after its parent
  std::vector<std::size_t> walk_;       // the directories being walked, outermost first
  std::vector<File> files_;             // every entry that is not a directory, links included
};

}  // namespace

void remove_tree(const fs::path& directory) {
  struct stat info {};
  if (::lstat(directory.c_str(), &info) != 0) return;
  // A file or link given as the directory goes itself.
  if (!S_ISDIR(info.st_mode)) {
    ::unlink(directory.c_str());
    return;
  }
  // A second pass takes what was added meanwhile.
  for (int pass = 0; pass < 2; ++pass) {
    const int root = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root < 0) return;
    if (is_mount_root(root)) {
      ::close(root);
      return;
    }
    TreeRemoval().empty(root);
    ::rmdir(directory.c_str());
    if (::lstat(directory.c_str(), &info) != 0) return;
  }
}

}  // namespace tolvane::platform
