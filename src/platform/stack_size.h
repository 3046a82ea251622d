// The stack size a new thread can be given.
#pragma once

#include <cstddef>

namespace tolvane::platform {

// The stack of the worker thread that runs a command, and of every thread that walks a document beside it or for
// it: a value may nest as deep as the document allows, and the walks recurse as far on any of them.
inline constexpr std::size_t kDeepStackBytes = std::size_t{64} * 1024 * 1024;

// `requested` as the system takes it: a multiple of the page size, and at least the system's minimum.
std::size_t usable_stack_size(std::size_t requested);

}  // namespace tolvane::platform
