// The `init` command: writes a starter configuration file.
#include "cli/init_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/text_display.h"
#include "config_schema/schema_address.h"
#include "platform/file_creation_mask.h"

namespace tolvane::cli {

namespace {

constexpr std::string_view kDefaultTarget = "tolvane.yml";

constexpr std::string_view kStarterText =
    "# tolvane configuration.\n"
    "# Docs: {docs}\n"
    "#\n"
    "# Settings resolve per field as:\n"
    "#   CLI flag > TOLVANE_* env > this file (generator over shared) > built-in default\n"
    "#\n"
    "# Top-level keys are shared defaults inherited by every generator.\n"
    "spec: ./openapi.yml\n"
    "# vorn-strict: false  # true refuses, as Vorn does, documents Vorn cannot generate from\n"
    "\n"
    "generators:\n"
    "  # The built-in Python generator. `tolvane generate python` runs this;\n"
    "  # `tolvane` (or `tolvane generate`) runs every generator listed here.\n"
    "  python:\n"
    "    type: python\n"
    "    output: ./sdk/python\n"
    "    # package-name: my_api    # defaults to a snake_case of the API title\n"
    "    # project-name: my-api    # defaults to the package name\n";

base::Error write_failure(const std::filesystem::path& path, int code) {
  return base::Error(base::errors::WriteConfig{path, base::IoError::from_errno(code)});
}

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A target that exists and is neither a regular file nor a directory (a device such as /dev/null, a FIFO)
// is written in place: renaming a new file over it would destroy the special file. The open does not wait
// for a FIFO's reader; without one it fails.
base::Status write_in_place(const std::filesystem::path& target, std::string_view content) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return write_failure(target, errno);
  const bool written = write_all(fd, content);
  const int code = errno;
  if (::close(fd) != 0 && written) return write_failure(target, errno);
  if (!written) return write_failure(target, code);
  return {};
}

// Writes the content beside the destination and renames it into place, so an existing file is either
// replaced whole or left as it was.
base::Status write_replacing(const std::filesystem::path& target, std::string_view content) {
  struct stat target_info {};
  if (::stat(target.c_str(), &target_info) == 0 && !S_ISREG(target_info.st_mode) && !S_ISDIR(target_info.st_mode)) {
    return write_in_place(target, content);
  }
  const std::filesystem::path directory = target.parent_path();
  std::string temporary = (directory.empty() ? std::string() : directory.native() + "/") + "." +
                          target.filename().native() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return write_failure(target, errno);

  // A new file gets the usual permissions for a created file; a replaced one keeps its own.
  struct stat existing {};
  mode_t mode;
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = platform::file_creation_mask();
    mode = 0666 & ~mask;
  }

  const bool written = write_all(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && written) {
    code = errno;
    ::unlink(temporary.c_str());
    return write_failure(target, code);
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return write_failure(target, code);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    code = errno;
    ::unlink(temporary.c_str());
    return write_failure(target, code);
  }
  return {};
}

}  // namespace

std::string starter_config_text() {
  std::string text = "# yaml-language-server: $schema=" + std::string(config_schema::kConfigSchemaUrl) + "\n";
  std::string starter(kStarterText);
  const std::string_view placeholder = "{docs}";
  starter.replace(starter.find(placeholder), placeholder.size(), config_schema::kConfigDocsUrl);
  return text + starter;
}

base::Status run_init(const InitCmd& command) {
  const std::filesystem::path target = command.output.value_or(std::filesystem::path(kDefaultTarget));
  struct stat named {};
  // A link is there even when it leads nowhere (dangling, or a loop): replacing it needs --force.
  const bool exists = ::lstat(target.c_str(), &named) == 0;
  if (!command.force && (exists || errno == ELOOP)) return base::Error(base::errors::ConfigExists{target});
  if (exists && S_ISLNK(named.st_mode)) {
    // Writing through a link would create or overwrite whatever file it names, anywhere; replacing it would
    // undo a link the user made. Only a link to a terminal, a pipe or a device such as /dev/null (/dev/stdout)
    // is written through, as such a file named directly is.
    struct stat final_target {};
    if (::stat(target.c_str(), &final_target) != 0 ||
        (!S_ISCHR(final_target.st_mode) && !S_ISFIFO(final_target.st_mode))) {
      return base::Error(base::errors::WriteConfig{
          target, base::IoError::other("it is a symbolic link, and init never writes through one nor replaces it; "
                                       "remove the link, or give --output the file it points to")});
    }
  }
  TOLVANE_TRY(write_replacing(target, starter_config_text()));
  const std::string line = "wrote " + base::display_path(target) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return {};
}

CommandOutcome init_command(const InitCmd& command) { return CommandOutcome::from(run_init(command)); }

}  // namespace tolvane::cli
