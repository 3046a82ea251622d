// Letting go of large values on a thread of its own while the caller goes on.
#include "platform/release_beside.h"

#include <utility>

namespace tolvane::platform {

ReleaseBeside::~ReleaseBeside() { wait(); }

void ReleaseBeside::wait() {
  if (!letting_go_) return;
  letting_go_->wait();
  letting_go_.reset();
}

void ReleaseBeside::release(std::shared_ptr<void> held) {
  wait();
  // The last owner is the work's own copy, so the value goes on the thread that runs it.
  letting_go_.emplace([held = std::move(held)]() mutable { held.reset(); }, stack_bytes_);
}

}  // namespace tolvane::platform
