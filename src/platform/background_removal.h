// Removing temporary trees on a thread of their own while the caller goes on.
#pragma once

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace tolvane::platform {

// Each tree handed over is removed (remove_tree) on a thread of its own; a tree registered for removal on a
// signal (exit_cleanup.h) is unregistered once gone. Ending waits for every removal, so nothing is left.
class BackgroundRemoval {
 public:
  BackgroundRemoval() = default;
  ~BackgroundRemoval();
  BackgroundRemoval(const BackgroundRemoval&) = delete;
  BackgroundRemoval& operator=(const BackgroundRemoval&) = delete;

  // `held` is let go of there too, once the tree is gone: for what is slow to let go of.
  void remove(std::filesystem::path directory, bool registered, std::shared_ptr<void> held = nullptr);
  // Returns once every tree handed over is gone.
  void wait();

 private:
  std::vector<std::thread> threads_;
};

}  // namespace tolvane::platform
