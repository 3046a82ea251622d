// Refusal checks that run on a thread of their own while the worker goes on with work that cannot change what
// they read. Their refusal still comes first: the worker waits for it before it reports anything it found later
// or writes anything.
#pragma once

#include <chrono>
#include <functional>
#include <future>

#include "base/result.h"

namespace tolvane::pipeline {

class ChecksBeside {
 public:
  using Duration = std::chrono::steady_clock::duration;

  ChecksBeside() = default;
  // Waits for the checks: what they read must outlive them.
  ~ChecksBeside();
  ChecksBeside(const ChecksBeside&) = delete;
  ChecksBeside& operator=(const ChecksBeside&) = delete;

  // Starts `checks` on a thread of their own; their time is added to `*time` (when given) once they are waited
  // for. When no thread can be had they run here, timed by the caller.
  void start(std::function<base::Status()> checks, Duration* time);
  // Runs `checks` here and now, timed by the caller.
  void run_here(const std::function<base::Status()>& checks);

  // Whether checks run beside the worker and have not been waited for.
  bool running() const { return pending_.valid(); }
  // Waits for the checks; their refusal if they found one.
  base::Status wait();
  // The checks' refusal if they found one, else `later`, which was found after them.
  base::Error first(base::Error later);

 private:
  std::future<base::Status> pending_;
  base::Status result_;
  Duration spent_{};
  Duration* time_ = nullptr;
};

}  // namespace tolvane::pipeline
