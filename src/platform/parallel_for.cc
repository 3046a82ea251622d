// Spreading many small independent tasks over a few threads.
#include "platform/parallel_for.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/child_signals.h"
#include "platform/stack_size.h"

namespace tolvane::platform {

namespace {

// The calling thread and its helpers draw indices from one shared atomic counter, so a thread with
// quick tasks simply takes more of them. parallel_for decides the number of threads, starts the
// helpers, works beside them and joins them before returning, which keeps the shared state on its
// stack alive while they use it.
constexpr std::size_t kMaxThreads = 8;

struct SharedTasks {
  const std::function<void(std::size_t)>* task;
  std::size_t count;
  std::atomic<std::size_t> next{0};

  void run() {
    // The atomic increment gives each index to one thread; a draw at or past count ends the loop.
    for (std::size_t i = next++; i < count; i = next++) (*task)(i);
  }
};

void* run_shared_tasks(void* shared) {
  static_cast<SharedTasks*>(shared)->run();
  return nullptr;
}

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t min_per_thread,
                  std::size_t max_threads, std::size_t stack_bytes) {
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t most = max_threads != 0 ? max_threads : std::min(kMaxThreads, cores);
  // With 200 tasks, a minimum of 64 and 8 cores, 200 / 64 gives 3 threads.
  const std::size_t threads = std::min(count / std::max<std::size_t>(min_per_thread, 1), most);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  // Threads start with the mask of the thread that makes them.
  const ChildSignalBlock block;
  SharedTasks shared{.task = &task, .count = count};
  std::vector<pthread_t> helpers;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    // If the stack size is refused, no helper starts and the caller runs every task.
    if (stack_bytes == 0 || pthread_attr_setstacksize(&attributes, usable_stack_size(stack_bytes)) == 0) {
      helpers.reserve(threads - 1);
      for (std::size_t i = 1; i < threads; ++i) {
        pthread_t helper;
        if (pthread_create(&helper, &attributes, run_shared_tasks, &shared) != 0) break;
        helpers.push_back(helper);
      }
    }
    pthread_attr_destroy(&attributes);
  }
  shared.run();
  for (const pthread_t helper : helpers) pthread_join(helper, nullptr);
}

}  // namespace tolvane::platform
