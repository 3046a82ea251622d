// Spreading many small independent file operations over a few threads.
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/child_signals.h"

namespace tolvane::platform {

namespace {

constexpr std::size_t kMaxThreads = 8;

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t min_per_thread,
                  std::size_t max_threads) {
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t most = max_threads != 0 ? max_threads : std::min(kMaxThreads, cores);
  const std::size_t threads = std::min(count / std::max<std::size_t>(min_per_thread, 1), most);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  // Threads start with the mask of the thread that makes them.
  const ChildSignalBlock block;
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) task(i);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tolvane::platform
