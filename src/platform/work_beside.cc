// Work that runs on a thread of its own while the caller goes on with other work.
#include "platform/work_beside.h"

#include <utility>

#include "platform/child_signals.h"
#include "platform/stack_size.h"

namespace tolvane::platform {

WorkBeside::WorkBeside(std::function<void()> work, std::size_t stack_bytes) : work_(std::move(work)) {
  // The thread starts with the ending signals blocked (it inherits the mask), so their handler runs on the thread
  // that runs the children.
  const ChildSignalBlock block;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_t thread;
    if (pthread_attr_setstacksize(&attributes, usable_stack_size(stack_bytes)) == 0 &&
        pthread_create(&thread, &attributes, run, this) == 0) {
      thread_ = thread;
    }
    pthread_attr_destroy(&attributes);
  }
  // No thread to be had: here and now, its failure kept for the wait as a thread's would be.
  if (!thread_) run_here();
}

WorkBeside::~WorkBeside() {
  if (thread_) pthread_join(*thread_, nullptr);
}

void WorkBeside::run_here() {
  try {
    work_();
  } catch (...) {
    thrown_ = std::current_exception();
  }
}

void* WorkBeside::run(void* self) {
  static_cast<WorkBeside*>(self)->run_here();
  return nullptr;
}

void WorkBeside::wait() {
  if (thread_) {
    pthread_join(*thread_, nullptr);
    thread_.reset();
  }
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

}  // namespace tolvane::platform
