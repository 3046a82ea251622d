// Reports a broken invariant on standard error and aborts without unwinding.
#include "platform/invariant.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace tolvane::platform {

// Both macros end here: a null condition selects the unreachable-code wording, otherwise the
// condition's text is printed as well.
void invariant_failed(const char* what, const char* condition, const char* file, unsigned line) {
  char name[64] = "<unnamed>";
  // A failed call or an empty name puts the placeholder back.
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
    std::snprintf(name, sizeof name, "<unnamed>");
  }
  if (condition != nullptr) {
    std::fprintf(stderr, "thread '%s' hit a broken invariant at %s:%u: %s (%s)\n", name, file, line, what,
                 condition);
  } else {
    std::fprintf(stderr, "thread '%s' reached unreachable code at %s:%u: %s\n", name, file, line, what);
  }
  // abort() need not flush streams, so the message goes out first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace tolvane::platform
