// Removing a directory tree with the file removals spread over a few threads.
#include "platform/remove_tree.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tolvane::platform {

namespace fs = std::filesystem;

namespace {

// Below this many files one thread is as quick.
constexpr std::size_t kFilesPerThread = 256;
constexpr unsigned kMaxThreads = 8;

}  // namespace

void remove_tree(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code error;
  // The iterator does not enter a directory through a link; a link is removed as a file.
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code unknown;
    if (!fs::is_directory(it->symlink_status(unknown)) && !unknown) files.push_back(it->path());
  }
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const auto threads = static_cast<unsigned>(std::min<std::size_t>({files.size() / kFilesPerThread, kMaxThreads, cores}));
  if (threads > 1) {
    std::atomic<std::size_t> next{0};
    auto remove_files = [&] {
      for (std::size_t i = next++; i < files.size(); i = next++) ::unlink(files[i].c_str());
    };
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) workers.emplace_back(remove_files);
    remove_files();
    for (std::thread& worker : workers) worker.join();
  }
  // Whatever is left: every file when one thread does it, and the directories.
  fs::remove_all(directory, error);
}

}  // namespace tolvane::platform
