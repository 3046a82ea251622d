// Text of an operating-system error number.
#include "platform/os_error.h"

#include <string.h>

namespace tolvane::platform {

std::string os_error_text(int errnum) {
  char buffer[256];
  // The GNU strerror_r returns a pointer that may or may not be `buffer`.
  const char* description = strerror_r(errnum, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace tolvane::platform
