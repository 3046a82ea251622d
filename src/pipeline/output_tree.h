// The last steps of a generation: clearing what a previous generation left in the output directory, then
// writing every generated file.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/generated_file.h"

namespace tolvane::pipeline {

// Every generated path must stay inside the output directory: an empty path, an absolute path, a ".."
// component or a NUL byte is refused with WriteOutput naming the generated path, before anything on disk
// is touched.
[[nodiscard]] base::Status check_generated_paths(const std::vector<base::GeneratedFile>& files);

// An output directory that is a symbolic link is refused rather than followed: clearing through the link
// would delete the files of the directory it points to. A missing directory passes.
[[nodiscard]] base::Status check_output_directory(const std::filesystem::path& output);

// Flat layout. Only when `.vorn/metadata.json` under the output directory is a regular file (following
// links): removes every entry of the directory except those whose name starts with "." (`.vorn` itself is
// removed); a directory with all below it, a symbolic link as a link. An entry that is, or holds, one of
// the `keep` files (the document being generated from, the configuration files in use) is left in place.
[[nodiscard]] base::Status clear_flat_output(const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& keep);

// Packaged layout: removes `src/{package_name}` under the output directory with all below it; nothing else.
// A missing directory is no failure. A `src` that is a symbolic link is refused like the output directory.
// When the package directory holds one of the `keep` files, the entry of the package directory that is or
// holds it stays and the other entries are removed.
[[nodiscard]] base::Status clear_package_dir(const std::filesystem::path& output, std::string_view package_name,
                                             const std::vector<std::filesystem::path>& keep = {});

// Writes the files in list order, each with its missing parent directories; a later file with the same path
// replaces an earlier one.
[[nodiscard]] base::Status write_generated_files(const std::filesystem::path& output,
                                                 const std::vector<base::GeneratedFile>& files);

}  // namespace tolvane::pipeline
