// Whole-file reads of UTF-8 text, with the system's error when the file cannot be read.
#include "cli/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/utf8.h"

namespace tolvane::cli {

Result<std::string, IoError> read_text_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoError::from_errno(errno);
  std::string content;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return IoError::from_errno(code);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!platform::is_valid_utf8(content)) return IoError::other(std::string(kNotUtf8));
  return content;
}

}  // namespace tolvane::cli
