// The stack size a new thread can be given.
#include "platform/stack_size.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>

namespace tolvane::platform {

std::size_t usable_stack_size(std::size_t requested) {
  const long page = sysconf(_SC_PAGESIZE);
  const auto page_size = static_cast<std::size_t>(page > 0 ? page : 4096);
  std::size_t size = std::max(requested, static_cast<std::size_t>(PTHREAD_STACK_MIN));
  if (size % page_size != 0) size += page_size - size % page_size;
  return size;
}

}  // namespace tolvane::platform
