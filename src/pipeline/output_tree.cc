// The last steps of a generation: clearing what a previous generation left in the output directory, then
// writing every generated file.
#include "pipeline/output_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/regular_file.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

base::Error write_error(const fs::path& path, const std::error_code& code) {
  return base::errors::WriteOutput{path, base::IoError::from_error_code(code)};
}

base::Error write_error(const fs::path& path, std::string description) {
  return base::errors::WriteOutput{path, base::IoError::other(std::move(description))};
}

// "out/" and "out/." name the directory out itself; a trailing separator would make lstat follow a link.
fs::path without_trailing_separators(fs::path path) {
  while (path.has_relative_path() && (path.filename().empty() || path.filename() == ".")) {
    path = path.parent_path();
  }
  return path;
}

bool is_link(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(fs::symlink_status(without_trailing_separators(path), ignored));
}

base::Status refuse_linked_directory(const fs::path& directory, std::string_view what) {
  if (!is_link(directory)) return {};
  std::string description = "the ";
  description.append(what).append(" is a symbolic link; give the directory it points to instead");
  return write_error(directory, std::move(description));
}

// The absolute form with every link resolved where the path exists, lexically normalised where it does not.
fs::path resolved(const fs::path& path) {
  std::error_code code;
  fs::path result = fs::weakly_canonical(path, code);
  if (code) result = fs::absolute(path, code).lexically_normal();
  return result;
}

bool is_within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Whether removing the entry would remove one of the files to keep: the entry is the file, a link of that
// name, or a directory above it. A file is matched both through its links and by the name it was given.
bool holds_kept_file(const fs::path& entry, const std::vector<fs::path>& keep) {
  const fs::path entry_path = resolved(entry.parent_path()) / entry.filename();
  for (const fs::path& file : keep) {
    if (is_within(resolved(file), entry_path)) return true;
    const fs::path named = resolved(fs::absolute(file).parent_path()) / file.filename();
    if (is_within(named, entry_path)) return true;
  }
  return false;
}

bool escapes_output(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return true;
  if (relative.find('\0') != std::string_view::npos) return true;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    if (relative.substr(start, slash - start) == "..") return true;
    start = slash + 1;
  }
  return false;
}

base::Status write_file(const fs::path& path, std::string_view contents) {
  // O_NONBLOCK keeps a FIFO left at a generated path from blocking the open; a regular file is unaffected.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return write_error(path, std::error_code(errno, std::generic_category()));
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return write_error(path, std::error_code(code, std::generic_category()));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return write_error(path, std::error_code(errno, std::generic_category()));
  return {};
}

// Removes every entry of the directory (all entries are listed first) but those that are or hold a kept file
// and, with `keep_dot_entries`, those whose name starts with "." other than ".vorn". A directory goes with all
// below it, a symbolic link as a link.
base::Status remove_entries(const fs::path& directory, const std::vector<fs::path>& keep, bool keep_dot_entries) {
  std::error_code code;
  std::vector<fs::path> names;
  fs::directory_iterator it(directory, code);
  if (code) return write_error(directory, code);
  for (const fs::directory_iterator end; it != end;) {
    names.push_back(it->path().filename());
    it.increment(code);
    if (code) return write_error(directory, code);
  }

  for (const fs::path& name : names) {
    const std::string& text = name.native();
    if (keep_dot_entries && text.starts_with('.') && text != ".vorn") continue;
    const fs::path entry = directory / name;
    if (holds_kept_file(entry, keep)) continue;
    std::error_code ignored;
    const bool link = fs::is_symlink(fs::symlink_status(entry, ignored));
    const bool is_directory = !link && fs::is_directory(fs::status(entry, ignored));
    if (is_directory) {
      fs::remove_all(entry, code);
    } else {
      fs::remove(entry, code);
    }
    if (code) return write_error(entry, code);
  }
  return {};
}

}  // namespace

base::Status check_generated_paths(const std::vector<base::GeneratedFile>& files) {
  for (const base::GeneratedFile& file : files) {
    if (fs::path(file.path).native().find('\0') != std::string::npos) {
      return write_error(fs::path(file.path), std::string(base::kNulInFileName));
    }
    if (escapes_output(file.path)) {
      return write_error(fs::path(file.path),
                         "the generated path is absolute or climbs out of the output directory with \"..\"");
    }
  }
  return {};
}

base::Status check_output_directory(const fs::path& output) {
  // The system would take the path only up to a NUL byte, and write somewhere else.
  if (output.native().find('\0') != std::string::npos) return write_error(output, std::string(base::kNulInFileName));
  return refuse_linked_directory(output, "output directory");
}

base::Status clear_flat_output(const fs::path& output, const std::vector<fs::path>& keep) {
  TOLVANE_TRY(pipeline::check_output_directory(output));
  std::error_code code;
  if (!fs::is_regular_file(output / ".vorn" / "metadata.json", code)) return {};
  return remove_entries(output, keep, /*keep_dot_entries=*/true);
}

base::Status clear_package_dir(const fs::path& output, std::string_view package_name,
                               const std::vector<fs::path>& keep) {
  TOLVANE_TRY(pipeline::check_output_directory(output));
  const fs::path package = output / "src" / fs::path(package_name);
  if (package_name.empty() || package_name == "." || package_name == ".." ||
      package_name.find('/') != std::string_view::npos || package_name.find('\0') != std::string_view::npos) {
    return write_error(package, "the package name is not one plain directory name");
  }
  TOLVANE_TRY(refuse_linked_directory(output / "src", "directory src"));
  // A document or configuration kept inside the package directory keeps the entry that holds it; the rest
  // of the package directory is removed as usual.
  if (!is_link(package) && holds_kept_file(package, keep)) return remove_entries(package, keep, false);
  std::error_code code;
  fs::remove_all(package, code);
  // Under an output directory or a `src` that is a regular file the package directory does not exist
  // either; writing then reports the directory it cannot create.
  if (code && code != std::errc::no_such_file_or_directory && code != std::errc::not_a_directory) {
    return write_error(package, code);
  }
  return {};
}

base::Status write_generated_files(const fs::path& output, const std::vector<base::GeneratedFile>& files) {
  TOLVANE_TRY(pipeline::check_output_directory(output));
  TOLVANE_TRY(pipeline::check_generated_paths(files));
  for (const base::GeneratedFile& file : files) {
    const fs::path target = output / fs::path(file.path);
    const fs::path parent = target.parent_path();
    if (!parent.empty()) {
      std::error_code code;
      fs::create_directories(parent, code);
      if (code) return write_error(parent, code);
    }
    TOLVANE_TRY(write_file(target, file.contents));
  }
  return {};
}

}  // namespace tolvane::pipeline
