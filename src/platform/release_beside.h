// Letting go of large values on a thread of its own while the caller goes on.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace tolvane::platform {

// What is handed over is let go of on a thread of its own, with a stack of `stack_bytes` (for values nested as deep
// as the caller's stack allows); when no thread can be had, here and now. Waiting, and ending, return once it is
// gone.
class ReleaseBeside {
 public:
  explicit ReleaseBeside(std::size_t stack_bytes) : stack_bytes_(stack_bytes) {}
  ~ReleaseBeside();
  ReleaseBeside(const ReleaseBeside&) = delete;
  ReleaseBeside& operator=(const ReleaseBeside&) = delete;

  // Lets go of `held` beside the caller, once whatever was handed over before is gone.
  void release(std::shared_ptr<void> held);
  // Returns once everything handed over is gone.
  void wait();

 private:
  static void* let_go(void* self);

  std::size_t stack_bytes_;
  std::shared_ptr<void> held_;  // read by the thread only, until it is joined
  std::optional<pthread_t> thread_;
};

}  // namespace tolvane::platform
