// mimalloc's settings for a generation, linked into the programs only when they link mimalloc: this definition
// replaces the weak one of the library (src/platform/freed_memory.cc).
#include <mimalloc.h>

#include "platform/freed_memory.h"

namespace tolvane::platform {

void return_freed_pages_at_once() { mi_option_set(mi_option_decommit_delay, 0); }

void return_abandoned_memory() { mi_collect(true); }

}  // namespace tolvane::platform
