// Whole-file reads of input documents: regular files only, up to a size limit, with the system's error text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/io_error.h"
#include "base/result.h"

namespace tolvane::cli {

// Documents are read whole into memory; a larger file is refused rather than exhausting it.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;

// The file's bytes. A directory gives the system's "Is a directory" error; any other file that is not a
// regular file (a FIFO, a device, a socket) is refused without being read, so the read cannot block or
// run forever; a file larger than `max_bytes` is refused. Symbolic links are followed.
[[nodiscard]] Result<std::string, IoError> read_regular_file(const std::filesystem::path& path,
                                                             std::size_t max_bytes = kMaxDocumentBytes);

}  // namespace tolvane::cli
