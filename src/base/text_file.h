// Whole-file reads of UTF-8 text, with the system's error when the file cannot be read.
#pragma once

#include <filesystem>
#include <string>

#include "base/io_error.h"
#include "base/result.h"

namespace tolvane::cli {

// The description of a file whose bytes are not UTF-8.
inline constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// The file's whole content; an error carrying the system's error number when it cannot be opened or read
// (a directory gives "Is a directory"), the refusal of read_regular_file for anything but a regular file
// of at most kMaxDocumentBytes, or kNotUtf8 when its bytes are not valid UTF-8.
[[nodiscard]] Result<std::string, IoError> read_text_file(const std::filesystem::path& path);

}  // namespace tolvane::cli
