// Invariant checks: a broken internal assumption ends the process at once, naming the thread and the place.
#pragma once

#include <source_location>

namespace tolvane::platform {

[[noreturn]] void invariant_failed(const char* what, const char* condition,
                                   std::source_location where = std::source_location::current());

}  // namespace tolvane::platform

#define TOLVANE_INVARIANT(cond, what)                                   \
  do {                                                                  \
    if (!(cond)) [[unlikely]]                                           \
      ::tolvane::platform::invariant_failed((what), #cond);             \
  } while (false)

#define TOLVANE_UNREACHABLE(what) ::tolvane::platform::invariant_failed((what), nullptr)
