// Whole-file reads of input documents: regular files only, up to a size limit, with the system's error text.
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolvane::cli {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

IoError too_large(std::size_t max_bytes) {
  return IoError::other("the file is larger than " + std::to_string(max_bytes >> 20) + " MiB");
}

}  // namespace

Result<std::string, IoError> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO; it does not change reads of a regular file.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return IoError::from_errno(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return IoError::from_errno(errno);
  if (S_ISDIR(info.st_mode)) return IoError::from_errno(EISDIR);
  if (!S_ISREG(info.st_mode)) return IoError::other("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return too_large(max_bytes);

  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError::from_errno(errno);
    }
    // The file may grow while it is read.
    if (content.size() + static_cast<std::size_t>(n) > max_bytes) return too_large(max_bytes);
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace tolvane::cli
