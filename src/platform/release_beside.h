// Letting go of large values on a thread of its own while the caller goes on.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/work_beside.h"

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
  std::size_t stack_bytes_;
  std::optional<WorkBeside> letting_go_;
};

}  // namespace tolvane::platform
