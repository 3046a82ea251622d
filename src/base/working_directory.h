// The process's current working directory, or the system error that kept it from being read.
#pragma once

#include <filesystem>

#include "base/io_error.h"
#include "base/result.h"

namespace tolvane::cli {

Result<std::filesystem::path, IoError> read_working_directory();

}  // namespace tolvane::cli
