// Spreading many small independent tasks over a few threads.
#pragma once

#include <cstddef>
#include <functional>

namespace tolvane::platform {

// Runs `task(i)` once for every i below `count`, taken in index order, on up to as many threads as there are
// cores (eight at most; the calling thread is one of them), or up to `max_threads` where given (for tasks that
// mostly wait), each thread with at least `min_per_thread` tasks; returns when every task is done. The other
// threads get a stack of `stack_bytes` where given (for tasks that recurse as deep as the caller may). When a
// thread cannot be had, the threads that could be had do the tasks. The ending signals stay blocked on the
// calling thread until then, and on the others throughout, so their handler never runs while a task still
// writes into a directory it removes: a signal waits for the end. Tasks must not throw or run a child process.
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t min_per_thread = 64,
                  std::size_t max_threads = 0, std::size_t stack_bytes = 0);

}  // namespace tolvane::platform
