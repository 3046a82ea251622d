// Invariant checks: a broken internal assumption ends the process at once, naming the thread and the place.
#pragma once

namespace tolvane::platform {

// The place comes from __FILE__ and __LINE__ rather than std::source_location, which clang 14 (the fuzzing
// compiler) cannot provide with this standard library.
[[noreturn]] void invariant_failed(const char* what, const char* condition, const char* file, unsigned line);

}  // namespace tolvane::platform

#define TOLVANE_INVARIANT(cond, what)                                            \
  do {                                                                           \
    if (!(cond)) [[unlikely]]                                                    \
      ::tolvane::platform::invariant_failed((what), #cond, __FILE__, __LINE__); \
  } while (false)

#define TOLVANE_UNREACHABLE(what) ::tolvane::platform::invariant_failed((what), nullptr, __FILE__, __LINE__)
