// The process's file creation mask, read without changing it.
#pragma once

#include <sys/types.h>

namespace tolvane::platform {

// The mask as the system reports it (/proc/self/status). Only where that cannot be read is it set and set back,
// which leaves a moment in which a file another thread or a child creates would get no mask at all.
mode_t file_creation_mask();

}  // namespace tolvane::platform
