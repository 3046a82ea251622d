// Whole-file reads of UTF-8 text, with the system's error when the file cannot be read.
#include "base/text_file.h"

#include "base/regular_file.h"
#include "platform/utf8.h"

namespace tolvane::cli {

Result<std::string, IoError> read_text_file(const std::filesystem::path& path) {
  // Only a regular file is read, so a FIFO or a device named as the file cannot block or run on for ever.
  Result<std::string, IoError> content = read_regular_file(path);
  if (!content) return content;
  if (!platform::is_valid_utf8(*content)) return IoError::other(std::string(kNotUtf8));
  return content;
}

}  // namespace tolvane::cli
