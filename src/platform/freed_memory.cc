// The C library's allocator has no delay to set. The programs linked with mimalloc replace this definition with
// theirs (src/allocator_options.cc), which is why it is weak.
#include "platform/freed_memory.h"

namespace tolvane::platform {

[[gnu::weak]] void return_freed_pages_at_once() {}

[[gnu::weak]] void return_abandoned_memory() {}

}  // namespace tolvane::platform
