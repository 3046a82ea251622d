// Letting go of large values on a thread of its own while the caller goes on.
#include "platform/release_beside.h"

#include <system_error>
#include <utility>

#include "platform/child_signals.h"

namespace tolvane::platform {

ReleaseBeside::~ReleaseBeside() { wait(); }

void ReleaseBeside::wait() {
  if (thread_.joinable()) thread_.join();
}

void ReleaseBeside::release(std::shared_ptr<void> held) {
  wait();
  try {
    // The thread starts with the ending signals blocked (it inherits the mask), so their handler runs on the
    // thread that runs the children.
    const ChildSignalBlock block;
    thread_ = std::thread([held = std::move(held)]() mutable { held.reset(); });
  } catch (const std::system_error&) {
    // No thread to be had: the value went with the callable that never ran, and was let go of here with it.
  }
}

}  // namespace tolvane::platform
