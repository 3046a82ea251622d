// Letting go of large values on a thread of its own while the caller goes on.
#include "platform/release_beside.h"

#include <utility>

#include "platform/child_signals.h"
#include "platform/stack_size.h"

namespace tolvane::platform {

ReleaseBeside::~ReleaseBeside() { wait(); }

void ReleaseBeside::wait() {
  if (!thread_) return;
  pthread_join(*thread_, nullptr);
  thread_.reset();
}

void* ReleaseBeside::let_go(void* self) {
  static_cast<ReleaseBeside*>(self)->held_.reset();
  return nullptr;
}

void ReleaseBeside::release(std::shared_ptr<void> held) {
  wait();
  held_ = std::move(held);
  // The thread starts with the ending signals blocked (it inherits the mask), so their handler runs on the thread
  // that runs the children.
  const ChildSignalBlock block;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_t thread;
    if (pthread_attr_setstacksize(&attributes, usable_stack_size(stack_bytes_)) == 0 &&
        pthread_create(&thread, &attributes, let_go, this) == 0) {
      thread_ = thread;
    }
    pthread_attr_destroy(&attributes);
  }
  // No thread to be had: here and now.
  if (!thread_) held_.reset();
}

}  // namespace tolvane::platform
