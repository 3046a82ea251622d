// Reading the file creation mask from the process's status.
#include "platform/file_creation_mask.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace tolvane::platform {

// Scans the process's status line by line for the mask, and asks umask() when that line is missing
// or does not parse.
mode_t file_creation_mask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      // stoul skips the tab after the colon and reads octal: "0022" gives 18.
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8)) & 0777;
    } catch (const std::exception&) {
      break;
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace tolvane::platform
