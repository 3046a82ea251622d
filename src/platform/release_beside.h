// Letting go of large values on a thread of their own while the caller goes on.
#pragma once

#include <memory>
#include <thread>

namespace tolvane::platform {

// What is handed over is let go of on a thread of its own; when no thread can be had, here and now. Waiting, and
// ending, return once it is gone.
class ReleaseBeside {
 public:
  ReleaseBeside() = default;
  ~ReleaseBeside();
  ReleaseBeside(const ReleaseBeside&) = delete;
  ReleaseBeside& operator=(const ReleaseBeside&) = delete;

  // Lets go of `held` beside the caller, after whatever was handed over before.
  void release(std::shared_ptr<void> held);
  // Returns once everything handed over is gone.
  void wait();

 private:
  std::thread thread_;
};

}  // namespace tolvane::platform
