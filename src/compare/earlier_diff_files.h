// Clearing a `--diff-dir` of the diff files an earlier compare run wrote, so that the directory holds the
// diffs of this run only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolvane::compare {

// Removes each regular file directly in `directory` that compare wrote: its name has the form that
// `diff_file_name` gives and its text begins with the diff file heading. Every other file stays. Stops at
// the first file that cannot be removed, or a directory that cannot be read, and says which (through
// `shown`, the directory as the user wrote it).
std::optional<std::string> remove_earlier_diff_files(const std::filesystem::path& directory, const std::string& shown);

}  // namespace tolvane::compare
