// Removing a directory tree with the file removals spread over a few threads.
#include "platform/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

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
// Deeper than any generated tree; what lies below is left to the final sweep.
constexpr int kMaxDepth = 128;

struct Listing {
  std::vector<std::string> directories;  // each before those below it
  std::vector<std::string> files;        // every entry that is not a directory, links included
};

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Reads the tree from its entries' types, with a status only where the file system gives none (the standard
// iterator takes a status of every entry), never entering a link.
void list_tree(const std::string& directory, Listing& listing, int depth) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* stream = ::fdopendir(fd);
  if (stream == nullptr) {
    ::close(fd);
    return;
  }
  listing.directories.push_back(directory);
  std::vector<std::string> subdirectories;
  while (const dirent* entry = ::readdir(stream)) {
    if (is_dot_entry(entry->d_name)) continue;
    bool is_directory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      is_directory = ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    std::string path = directory + "/" + entry->d_name;
    (is_directory ? subdirectories : listing.files).push_back(std::move(path));
  }
  ::closedir(stream);
  if (depth >= kMaxDepth) return;
  for (const std::string& subdirectory : subdirectories) list_tree(subdirectory, listing, depth + 1);
}

}  // namespace

void remove_tree(const fs::path& directory) {
  Listing listing;
  list_tree(directory.native(), listing, 0);
  parallel_for(
      listing.files.size(), [&](std::size_t i) { ::unlink(listing.files[i].c_str()); }, kFilesPerThread,
      kRemovingThreads);
  // Deepest first; these removals wait on one another, so one thread.
  for (auto it = listing.directories.rbegin(); it != listing.directories.rend(); ++it) ::rmdir(it->c_str());
  // Whatever is left: a file or link given as the directory, or what was too deep, unreadable or added meanwhile.
  std::error_code error;
  if (fs::symlink_status(directory, error).type() != fs::file_type::not_found) fs::remove_all(directory, error);
}

}  // namespace tolvane::platform
