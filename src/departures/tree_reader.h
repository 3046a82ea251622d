// Reading generated trees: listing files in component order, reading Python files, sorting imports with ruff.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/io_error.h"
#include "base/result.h"

namespace tolvane::departures {

struct TreeFile {
  std::string path;  // relative to the root, "/"-separated
  std::string text;
};

// A generated file is far smaller; a larger one in a tree is reported rather than read into memory.
inline constexpr std::size_t kMaxTreeFileBytes = std::size_t{64} << 20;

// The bytes of one file of a tree, or why it was not read: only a regular file of at most kMaxTreeFileBytes is
// read, so that a FIFO, a device or a huge sparse file left in a tree cannot hang the reader or exhaust memory.
base::Result<std::string, base::IoError> read_tree_file(const std::filesystem::path& path);

// Every file under the root, relative and "/"-separated, depth first with each directory's entries in byte
// order of their names (".tolvane-vorn-golden.json" at the root is skipped). A root that is missing or not a
// directory lists as empty; a symbolic link anywhere, the root included, fails the listing.
base::Result<std::vector<std::string>, std::string> list_tree_files(const std::filesystem::path& root);

// The Python files of the tree as UTF-8 text; listing and reading failures leave files out.
std::vector<TreeFile> read_tree(const std::filesystem::path& root);

// Orders paths component by component, each by bytes; a path before those it is a prefix of. Stable.
void sort_paths_by_components(std::vector<std::filesystem::path>& paths);

// Why sorting imports failed.
struct RuffFailure {
  std::string message;
};

// The text with its imports sorted by `ruff check --select I --fix`, or why that failed.
base::Result<std::string, RuffFailure> ruff_sort_imports(std::string_view text);

}  // namespace tolvane::departures
