// Clearing a `--diff-dir` of the diff files an earlier compare run wrote, so that the directory holds the
// diffs of this run only.
#include "compare/earlier_diff_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "compare/tree_comparison.h"
#include "platform/os_error.h"
#include "platform/utf8.h"

namespace tolvane::compare {

namespace fs = std::filesystem;

namespace {

// "NNN-<label>-<generator>.diff": at least three digits, then only the characters diff_file_name keeps.
bool has_diff_file_name(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits < 3 || digits >= name.size() || name[digits] != '-' || !name.ends_with(".diff")) return false;
  for (char c : name) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!kept) return false;
  }
  return true;
}

// A regular file (a link is not followed) whose first bytes are the diff file heading.
bool begins_with_heading(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  std::string start(kDiffFileHeading.size(), '\0');
  std::size_t got = 0;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    while (got < start.size()) {
      const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return got == start.size() && start == kDiffFileHeading;
}

}  // namespace

std::optional<std::string> remove_earlier_diff_files(const fs::path& directory, const std::string& shown) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = platform::utf8_lossy(it->path().filename().native());
    if (!has_diff_file_name(name) || !begins_with_heading(it->path())) continue;
    if (::unlink(it->path().c_str()) != 0 && errno != ENOENT) {
      return "could not remove the earlier diff file " +
             platform::utf8_lossy((fs::path(shown) / it->path().filename()).native()) + " from --diff-dir: " +
             platform::os_error_text(errno);
    }
  }
  if (error) return "could not read --diff-dir " + shown + ": " + error.message();
  return std::nullopt;
}

}  // namespace tolvane::compare
