// Formatting of the generated Python modules through ruff: which modules, in which runs, and the first failure.
#include "pyfmt/format_python_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "platform/unicode.h"
#include "platform/utf8.h"
#include "pyfmt/batch_settings.h"
#include "pyfmt/ruff_command.h"

namespace tolvane::pyfmt {
namespace {

namespace fs = std::filesystem;

// Enough files per ruff run to start few processes, few enough for any limit on the length of a command line.
constexpr std::size_t kBatchSize = 4096;

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool same_path(std::string_view a, std::string_view b) { return components(a) == components(b); }

bool starts_with_directory(std::string_view path, std::string_view directory) {
  const auto parts = components(path);
  const auto prefix = components(directory);
  return parts.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), parts.begin());
}

bool has_py_extension(std::string_view path) {
  const auto parts = components(path);
  if (parts.empty()) return false;
  const std::string_view name = parts.back();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (dot == 0 && name.find('.') == dot)) return false;
  return name.substr(dot + 1) == "py";
}

// Whether every character is white space; stops at the first that is not.
bool is_blank(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (!platform::is_white_space(byte)) return false;
      ++i;
      continue;
    }
    const std::size_t length = platform::utf8_sequence_length(text, i);
    if (length == 0 || !platform::is_white_space(platform::decode_utf8(text.substr(i, length)).front())) return false;
    i += length;
  }
  return true;
}

bool is_formatted(std::string_view package, const base::GeneratedFile& file) {
  const std::string root = "src/" + std::string(package);
  if (!has_py_extension(file.path)) return false;
  if (starts_with_directory(file.path, root + "/core") && components(file.path).back() != "client_wrapper.py") {
    return false;
  }
  for (const std::string& fixed : {root + "/_default_clients.py", std::string("tests/test_aiohttp_autodetect.py"),
                                   std::string("tests/conftest.py")}) {
    if (same_path(file.path, fixed)) return false;
  }
  return !is_blank(file.contents);
}

void replace_tabs(std::string& text) {
  if (text.find('\t') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

std::optional<std::string> read_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      return text;
    }
  }
}

bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// A private scratch directory for batch copies, removed with its contents: in memory (/dev/shm) where there is
// one, since ruff writes its output durably and removing thousands of such files from a disk can cost far more
// than formatting them; else under the temporary directory ($TMPDIR or /tmp). A copy that cannot be written
// (a full /dev/shm) only sends its batch to one-by-one runs.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::vector<fs::path> bases = {"/dev/shm"};
    std::error_code error;
    if (fs::path base = fs::temp_directory_path(error); !error) bases.push_back(base);
    for (const fs::path& base : bases) {
      std::string pattern = (base / "tolvane-ruff-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        return;
      }
    }
  }
  ~ScratchDirectory() {
    if (!path_) return;
    std::error_code ignored;
    fs::remove_all(*path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::optional<fs::path>& path() const { return path_; }

 private:
  std::optional<fs::path> path_;
};

// Formats the batchable files in runs of ruff over copies, and returns the formatted text of each file that
// was formatted that way; the others are left to one-by-one runs.
std::map<std::size_t, std::string> format_in_batches(const std::vector<base::GeneratedFile>& files,
                                                     const std::map<std::vector<std::string>,
                                                                    std::vector<std::size_t>>& groups) {
  std::map<std::size_t, std::string> formatted;
  if (groups.empty()) return formatted;
  ScratchDirectory scratch;
  if (!scratch.path()) return formatted;
  for (const auto& [arguments, indices] : groups) {
    for (std::size_t start = 0; start < indices.size(); start += kBatchSize) {
      const std::size_t end = std::min(indices.size(), start + kBatchSize);
      std::vector<fs::path> copies;
      bool written = true;
      for (std::size_t i = start; i < end && written; ++i) {
        // Only the extension of the name matters to ruff once the settings are fixed.
        copies.push_back(*scratch.path() / (std::to_string(indices[i]) + ".py"));
        written = write_file(copies.back(), files[indices[i]].contents);
      }
      if (!written || !format_batch(arguments, copies)) continue;
      for (std::size_t i = start; i < end; ++i) {
        auto text = read_file(copies[i - start]);
        if (text && platform::is_valid_utf8(*text)) formatted.emplace(indices[i], std::move(*text));
      }
    }
  }
  return formatted;
}

}  // namespace

base::Status format_python_files(std::string_view package, std::vector<base::GeneratedFile>& files) {
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (is_formatted(package, files[i])) selected.push_back(i);
  }
  if (selected.empty()) return {};

  // Group the modules by the settings arguments of their batch form; the rest run one by one.
  std::error_code error;
  const fs::path working_directory = fs::current_path(error);
  std::map<std::vector<std::string>, std::vector<std::size_t>> groups;
  if (!error) {
    BatchSettings settings(ruff_user_config_directory());
    for (const std::size_t i : selected) {
      const fs::path directory = (working_directory / files[i].path).lexically_normal().parent_path();
      if (auto arguments = settings.arguments_for(directory)) groups[*arguments].push_back(i);
    }
  }
  for (const std::size_t i : selected) replace_tabs(files[i].contents);
  std::map<std::size_t, std::string> formatted = format_in_batches(files, groups);

  const std::string root_client = "src/" + std::string(package) + "/client.py";
  const std::string root_raw_client = "src/" + std::string(package) + "/raw_client.py";
  for (const std::size_t i : selected) {
    base::GeneratedFile& file = files[i];
    auto batch = formatted.find(i);
    if (batch != formatted.end()) {
      file.contents = std::move(batch->second);
    } else {
      auto text = format_one(file.path, file.contents);
      if (!text.ok()) return base::errors::Format{file.path, std::move(text).error().message};
      file.contents = std::move(text).value();
    }
    if (same_path(file.path, root_client) || same_path(file.path, root_raw_client)) {
      file.contents = fill_docstring_blank_lines(file.contents);
    }
  }
  return {};
}

}  // namespace tolvane::pyfmt
