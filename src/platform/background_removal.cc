// Removing temporary trees on a thread of their own while the caller goes on.
#include "platform/background_removal.h"

#include <utility>

#include "platform/child_signals.h"
#include "platform/exit_cleanup.h"
#include "platform/remove_tree.h"

namespace tolvane::platform {

BackgroundRemoval::~BackgroundRemoval() { wait(); }

void BackgroundRemoval::wait() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void BackgroundRemoval::remove(std::filesystem::path directory, bool registered, std::shared_ptr<void> held) {
  // The thread starts with the ending signals blocked (it inherits the mask), so their handler runs on the
  // thread that runs the children.
  const ChildSignalBlock block;
  threads_.emplace_back([directory = std::move(directory), registered, held = std::move(held)]() mutable {
    remove_tree(directory);
    if (registered) unregister_cleanup_directory(directory);
    held.reset();
  });
}

}  // namespace tolvane::platform
