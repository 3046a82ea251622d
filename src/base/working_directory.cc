// The process's current working directory, or the system error that kept it from being read.
#include "base/working_directory.h"

#include <system_error>

namespace tolvane::cli {

Result<std::filesystem::path, IoError> read_working_directory() {
  std::error_code code;
  std::filesystem::path path = std::filesystem::current_path(code);
  if (code) return IoError::from_error_code(code);
  return path;
}

}  // namespace tolvane::cli
