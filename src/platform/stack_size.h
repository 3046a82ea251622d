// The stack size a new thread can be given.
#pragma once

#include <cstddef>

namespace tolvane::platform {

// `requested` as the system takes it: a multiple of the page size, and at least the system's minimum.
std::size_t usable_stack_size(std::size_t requested);

}  // namespace tolvane::platform
