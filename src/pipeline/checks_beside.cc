// Refusal checks on a thread of their own, waited for before anything later is reported.
#include "pipeline/checks_beside.h"

#include <system_error>
#include <utility>

#include "platform/child_signals.h"

namespace tolvane::pipeline {

ChecksBeside::~ChecksBeside() {
  if (pending_.valid()) pending_.wait();
}

void ChecksBeside::start(std::function<base::Status()> checks, Duration* time) {
  time_ = time;
  auto timed = [this, checks = std::move(checks)] {
    const auto start = std::chrono::steady_clock::now();
    base::Status found = checks();
    spent_ = std::chrono::steady_clock::now() - start;
    return found;
  };
  try {
    // The thread starts with the ending signals blocked (it inherits the mask), so their handler runs on the
    // worker, which runs the children.
    const platform::ChildSignalBlock block;
    pending_ = std::async(std::launch::async, timed);
  } catch (const std::system_error&) {
    // No thread to be had: the checks run here, as they would one after the other, timed by the caller's clock.
    result_ = timed();
  }
}

void ChecksBeside::run_here(const std::function<base::Status()>& checks) { result_ = checks(); }

base::Status ChecksBeside::wait() {
  if (pending_.valid()) {
    result_ = pending_.get();
    if (time_ != nullptr) *time_ += spent_;
  }
  return result_;
}

base::Error ChecksBeside::first(base::Error later) {
  base::Status found = wait();
  if (!found.ok()) return std::move(found).error();
  return later;
}

}  // namespace tolvane::pipeline
