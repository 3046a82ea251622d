// Independent tasks on threads with deep stacks.
#include "platform/deep_stack_tasks.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/child_signals.h"

namespace tolvane::platform {

namespace {

// One instance lives on the caller's stack and every thread works through a pointer to it, so it
// must outlive them all.
struct SharedTasks {
  const std::function<void(std::size_t)>* task;
  std::size_t count;
  std::atomic<std::size_t> next{0};

  void run() {
    // The atomic increment gives each index to one thread. Every thread stops on its own claim
    // past the end: three tasks on two threads leave `next` at 5.
    for (std::size_t i = next++; i < count; i = next++) (*task)(i);
  }
};

void* run_shared_tasks(void* shared) {
  static_cast<SharedTasks*>(shared)->run();
  return nullptr;
}

// A stack size the system takes: a multiple of the page size, at least its minimum.
std::size_t usable_stack_size(std::size_t requested) {
  const long page = sysconf(_SC_PAGESIZE);
  const auto page_size = static_cast<std::size_t>(page > 0 ? page : 4096);
  std::size_t size = std::max(requested, static_cast<std::size_t>(PTHREAD_STACK_MIN));
  // Rounds up to whole pages: 20000 with 4096-byte pages has remainder 3616, so 480 is added,
  // giving 20480.
  if (size % page_size != 0) size += page_size - size % page_size;
  return size;
}

}  // namespace

void run_tasks_side_by_side(std::size_t count, const std::function<void(std::size_t)>& task,
                            std::size_t stack_bytes) {
  // The core count is 0 when unknown; the calling thread then works alone.
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t threads = std::min(count, cores);
  SharedTasks shared{.task = &task, .count = count};
  std::vector<pthread_t> helpers;
  if (threads > 1) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
      if (pthread_attr_setstacksize(&attributes, usable_stack_size(stack_bytes)) == 0) {
        // Threads start with the mask of the thread that makes them.
        const ChildSignalBlock block;
        // Reserved first, so `push_back` cannot throw and leave a started thread unjoined.
        helpers.reserve(threads - 1);
        for (std::size_t i = 1; i < threads; ++i) {
          pthread_t helper;
          if (pthread_create(&helper, &attributes, run_shared_tasks, &shared) != 0) break;
          helpers.push_back(helper);
        }
      }
      pthread_attr_destroy(&attributes);
    }
  }
  shared.run();
  // Joining keeps `shared` and `task` alive until the last helper has finished.
  for (const pthread_t helper : helpers) pthread_join(helper, nullptr);
}

}  // namespace tolvane::platform
