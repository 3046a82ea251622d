// Reading generated trees: listing files in component order, reading Python files, sorting imports with ruff.
#include "departures/tree_reader.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "base/regular_file.h"

#include "platform/process.h"
#include "pyfmt/ruff_command.h"
#include "platform/trim.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace fs = std::filesystem;

namespace {

// The form of a path used in messages: bytes that are not valid UTF-8 are replaced, so the result
// may not name the file on disk and must not be used to open it.
std::string display(const fs::path& path) { return platform::utf8_lossy(path.native()); }

// Shared by the root check and the walk, so a link is refused in the same words wherever it is
// found.
std::string link_refusal(const fs::path& path) {
  return "refusing to follow symbolic link while walking " + display(path);
}

// Appends the files below directory to listed and returns nothing on success, or the message of
// the first failure, which ends the whole walk. The recursion passes root on unchanged, because
// every listed name is made relative to it. After a failure listed holds a partial result that the
// caller must drop.
std::optional<std::string> walk_tree(const fs::path& root, const fs::path& directory,
                                     std::vector<std::string>& listed) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) return "read_dir " + display(directory) + ": " + error.message();
  std::vector<fs::path> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return "read_dir entry in " + display(directory) + ": " + error.message();
    entries.push_back(it->path());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops before its own
  // check runs; without this test a directory read halfway would pass as complete.
  if (error) return "read_dir entry in " + display(directory) + ": " + error.message();
  // The file system returns entries in no fixed order; sorting them before the descent makes the
  // listing repeatable.
  sort_paths_by_components(entries);
  for (const fs::path& entry : entries) {
    // The status of the entry itself, not of a link's target: a link to a directory is thus
    // refused below rather than entered, and a link cycle cannot make the recursion endless.
    fs::file_status status = fs::symlink_status(entry, error);
    if (error) return "metadata " + display(entry) + ": " + error.message();
    if (fs::is_directory(status)) {
      if (auto failure = walk_tree(root, entry, listed)) return failure;
    } else if (fs::is_symlink(status)) {
      return link_refusal(entry);
    } else {
      fs::path relative = entry.lexically_relative(root);
      // The empty test must come first, since an empty path has no first component to read.
      if (relative.empty() || *relative.begin() == "..") {
        return display(entry) + " is not below " + display(root) + ": prefix not found";
      }
      std::string text = platform::utf8_lossy(relative.generic_string());
      std::replace(text.begin(), text.end(), '\\', '/');
      // The whole relative path is compared, so a file of this name in a subdirectory is still
      // listed.
      if (text == ".tolvane-vorn-golden.json") continue;
      listed.push_back(std::move(text));
    }
  }
  return std::nullopt;
}

// On false, text may already hold the invalid bytes, so it is usable only when this returns true.
bool read_utf8_file(const fs::path& path, std::string& text) {
  base::Result<std::string, base::IoError> bytes = read_tree_file(path);
  if (!bytes.ok()) return false;
  text = std::move(bytes).value();
  return platform::is_valid_utf8(text);
}

}  // namespace

base::Result<std::string, base::IoError> read_tree_file(const fs::path& path) {
  return base::read_regular_file(path, kMaxTreeFileBytes);
}

base::Result<std::vector<std::string>, std::string> list_tree_files(const fs::path& root) {
  std::error_code error;
  // Asked before is_directory, which follows links and would accept a link to a directory. For a
  // missing root both tests are false and the listing is empty.
  if (fs::is_symlink(fs::symlink_status(root, error))) return link_refusal(root);
  if (!fs::is_directory(root, error)) return std::vector<std::string>{};
  std::vector<std::string> listed;
  if (auto failure = walk_tree(root, root, listed)) return *failure;
  return listed;
}

std::vector<TreeFile> read_tree(const fs::path& root) {
  base::Result<std::vector<std::string>, std::string> listed = list_tree_files(root);
  std::vector<TreeFile> files;
  // A failed listing looks the same as an empty tree here; a caller that needs the reason has to
  // use list_tree_files.
  if (!listed.ok()) return files;
  for (const std::string& path : *listed) {
    if (!path.ends_with(".py")) continue;
    std::string text;
    if (read_utf8_file(root / path, text)) files.push_back(TreeFile{path, std::move(text)});
  }
  return files;
}

// Differs from comparing whole strings: "a/b.py" comes before "a-b.py" because the component "a"
// is a prefix of "a-b.py", although '-' is a smaller byte than '/'.
void sort_paths_by_components(std::vector<fs::path>& paths) {
  std::stable_sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const fs::path& x, const fs::path& y) { return x.native() < y.native(); });
  });
}

// Ruff reads the text from standard input and writes the fixed text to standard output, so no file
// is touched; x.py only gives the input a Python file name. The checks after the run go from the
// most specific cause to the general one.
base::Result<std::string, RuffFailure> ruff_sort_imports(std::string_view text) {
  platform::Command command{.argv = {"ruff", "check", "--select", "I", "--fix", "--stdin-filename", "x.py", "-"},
                            .stdin_bytes = std::string(text),
                            .keep_stderr_ends = pyfmt::kRuffErrorEnds,
                            .deadline = std::chrono::steady_clock::now() + pyfmt::ruff_deadline(text.size())};
  platform::RunResult run = platform::run_process(command);
  if (!run.ok()) {
    const platform::ProcessError& error = run.error();
    if (error.kind == platform::ProcessErrorKind::WaitFailed) {
      return RuffFailure{"could not wait for ruff: " + error.message()};
    }
    return RuffFailure{"could not run ruff (see docs/matching.md): " + error.message()};
  }
  const platform::ProcessOutput& output = run.output();
  if (output.deadline_exceeded) return RuffFailure{pyfmt::ruff_out_of_time(text.size()).message};
  // A successful exit after an incomplete write could mean that ruff sorted only part of the text.
  // When ruff failed as well, its own status and error text are reported below instead.
  if (output.stdin_errno != 0 && output.status.success()) {
    return RuffFailure{"could not write to ruff: " + platform::ProcessError{platform::ProcessErrorKind::WaitFailed,
                                                                output.stdin_errno}.message()};
  }
  if (!output.status.success()) {
    return RuffFailure{"ruff isort failed (" + output.status.describe() + "): " + pyfmt::ruff_error_text(output)};
  }
  if (auto bad = platform::validate_utf8(output.stdout_bytes)) {
    return RuffFailure{"ruff output is not UTF-8: invalid utf-8 sequence from index " +
                       std::to_string(bad->valid_up_to)};
  }
  return output.stdout_bytes;
}

}  // namespace tolvane::departures
