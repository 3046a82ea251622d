// Running a few independent tasks at once on threads whose stacks are as deep as the caller needs.
#pragma once

#include <cstddef>
#include <functional>

namespace tolvane::platform {

// Runs `task(i)` once for every i below `count`, on up to as many threads as there are cores (the calling thread
// is one of them), each other thread with a stack of `stack_bytes`; returns when every task is done. Tasks are
// taken in index order. When a thread cannot be had, the threads that could be had do the tasks. The ending
// signals stay blocked on the other threads. Tasks must not throw or run a child process.
void run_tasks_side_by_side(std::size_t count, const std::function<void(std::size_t)>& task,
                            std::size_t stack_bytes);

}  // namespace tolvane::platform
