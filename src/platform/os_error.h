// Text of an operating-system error number, as every message of the program writes it.
#pragma once

#include <string>

namespace tolvane::platform {

// The system's description of `errnum`, as strerror gives it ("No such file or directory").
std::string os_error_description(int errnum);

// The description followed by " (os error N)", e.g. "No such file or directory (os error 2)".
std::string os_error_text(int errnum);

}  // namespace tolvane::platform
