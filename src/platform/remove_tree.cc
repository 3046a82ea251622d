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

struct Listing {
  std::vector<std::string> directories;  // each before those below it
  std::vector<std::string> files;        // every entry that is not a directory, links included
};

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Reads the tree from its entries' types, with a status only where the file system gives none (the standard
// iterator takes a status of every entry), never entering a link nor a mount point: what is mounted below the
// tree (a volume, a bind mount of another directory) is not the tree's. Whether the root was read.
bool list_tree(const std::string& root, Listing& listing) {
  std::vector<std::string> pending = {root};
  while (!pending.empty()) {
    const std::string directory = std::move(pending.back());
    pending.pop_back();
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (is_mount_root(fd)) {
      ::close(fd);
      continue;
    }
    DIR* stream = ::fdopendir(fd);
    if (stream == nullptr) {
      ::close(fd);
      continue;
    }
    listing.directories.push_back(directory);
    while (const dirent* entry = ::readdir(stream)) {
      if (is_dot_entry(entry->d_name)) continue;
      bool is_directory = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat info {};
        is_directory = ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
      }
      std::string path = directory + "/" + entry->d_name;
      (is_directory ? pending : listing.files).push_back(std::move(path));
    }
    ::closedir(stream);
  }
  return !listing.directories.empty() && listing.directories.front() == root;
}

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
    Listing listing;
    if (!list_tree(directory.native(), listing)) return;
    parallel_for(
        listing.files.size(), [&](std::size_t i) { ::unlink(listing.files[i].c_str()); }, kFilesPerThread,
        kRemovingThreads);
    // Deepest first; these removals wait on one another, so one thread. A directory that holds a mount point
    // stays, with the mount.
    for (auto it = listing.directories.rbegin(); it != listing.directories.rend(); ++it) ::rmdir(it->c_str());
    if (::lstat(directory.c_str(), &info) != 0) return;
  }
}

}  // namespace tolvane::platform
