// Work that runs on a thread of its own while the caller goes on with other work.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>

namespace tolvane::platform {

// Runs `work` on a thread of its own, with a stack of `stack_bytes` (for work that recurses as deep as the caller
// may); when no thread can be had, here and now. The thread starts with the ending signals blocked, as the
// threads of parallel_for do. Waiting, and ending, return once the work is done.
class WorkBeside {
 public:
  WorkBeside(std::function<void()> work, std::size_t stack_bytes);
  ~WorkBeside();
  WorkBeside(const WorkBeside&) = delete;
  WorkBeside& operator=(const WorkBeside&) = delete;

  // Returns once the work is done; throws again what it threw.
  void wait();

 private:
  static void* run(void* self);
  void run_here();

  std::function<void()> work_;
  std::exception_ptr thrown_;
  std::optional<pthread_t> thread_;
};

}  // namespace tolvane::platform
