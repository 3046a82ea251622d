// Text of an operating-system error number.
#include "platform/os_error.h"

#include <string.h>

namespace tolvane::platform {

std::string os_error_description(int errnum) {
  char buffer[256];
  // The GNU strerror_r returns a pointer that may or may not be `buffer`.
  return strerror_r(errnum, buffer, sizeof buffer);
}

std::string os_error_text(int errnum) {
  return os_error_description(errnum) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace tolvane::platform
