// The last steps of a generation: deciding what a previous generation left in the output directory that goes,
// then putting the generated tree in place of it, all or nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/finished_files.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "base/warning.h"
#include "pipeline/late_entries.h"
#include "pipeline/output_lock.h"
#include "platform/background_removal.h"
#include "settings/setting_words.h"

namespace tolvane::pipeline {

// Every generated path must stay inside the output directory: an empty path, an absolute path, a ".."
// component or a NUL byte is refused with WriteOutput naming the generated path, before anything on disk
// is touched.
[[nodiscard]] base::Status check_generated_paths(const std::vector<base::GeneratedFile>& files);

// An output directory that is a symbolic link is refused rather than followed: clearing through the link
// would delete the files of the directory it points to. A missing directory passes.
[[nodiscard]] base::Status check_output_directory(const std::filesystem::path& output);

// A generation clears what an earlier one left in its output directory (the flat layout its modules, the
// packaged layout `src/<package>/`) and replaces the project files there, so it refuses the root directory, the
// home directory ($HOME) and every directory above the working directory, in either layout.
[[nodiscard]] base::Status check_output_location(const std::filesystem::path& output, settings::Layout layout);

// Two generators of one run writing into one directory, or one into a directory inside the other's, would clear
// and overwrite each other's files: refused, naming both, before either writes. Each entry is a generator's name
// and its output directory.
[[nodiscard]] base::Status check_distinct_outputs(
    const std::vector<std::pair<std::string, std::filesystem::path>>& outputs);

// Flat layout: the entries of the output directory that an earlier flat generation wrote, as paths relative
// to it; only when `.vorn/metadata.json` there is a regular file (following links). An entry counts when it
// is a Python module that starts with the generated header, or a package directory (with `__init__.py`)
// holding nothing but such modules, unchanged fixed runtime modules (`core/`), modules of nothing but white
// space, Python's `__pycache__` and packages of the same kind, and at least one module of the first two kinds
// (a package of blank modules only is the user's).
// Anything else (a link, another file, a directory holding one, a dot entry) is kept, and so is an entry
// that is or holds one of the `keep` files (the document, the configuration files in use).
// `earlier`, when given, receives the path of every entry read below the removals (late_entries.h).
[[nodiscard]] base::Result<std::vector<std::filesystem::path>> flat_removals(
    const std::filesystem::path& output, const std::vector<std::filesystem::path>& keep,
    EarlierEntries* earlier = nullptr);

// Packaged layout: what a generation clears of `src/{package_name}` and what it keeps there.
struct PackageClearing {
  std::vector<std::filesystem::path> removals;  // relative to the output directory
  std::vector<std::filesystem::path> kept;      // the files no earlier generation wrote, relative to it, in order
  // What no earlier generation wrote at the places of generated files (a module of the user's where the SDK now
  // writes one, a directory at a generated file's place), relative to the output directory, in order: the
  // generation would replace it, so it is refused (check_nothing_in_the_way).
  std::vector<std::filesystem::path> in_the_way;
  EarlierEntries earlier;  // every entry read below the package directory (late_entries.h)
};

// Without the `.vorn/metadata.json` of an earlier generation, or when it is not a directory, the whole package
// directory (what is there is refused by check_earlier_generation). With it, what an earlier generation wrote
// there goes and everything else stays: a module that starts with the generated header or is a fixed runtime
// module unchanged, a blank module beside such modules, Python's caches and directories of nothing else go (a
// directory of nothing but those goes whole, the package directory too); another file, a link, and a directory
// holding either stay, and are named in `kept`; so does an entry that is or holds one of the `keep` files (the
// document, the configuration files in use), without a name. At the place of a file the generation writes
// (`files`), what an earlier generation did not write (the user's module, a directory holding the user's files) is
// named in `in_the_way`; a link there, a file the generation writes without the header, and a blank module go. A
// `src` that is a symbolic link is refused like the output directory.
[[nodiscard]] base::Result<PackageClearing> package_removals(const std::filesystem::path& output,
                                                             std::string_view package_name,
                                                             const std::vector<std::filesystem::path>& keep = {},
                                                             const std::vector<base::GeneratedFile>& files = {});

// What no earlier generation wrote at the places of generated files, refused naming it (the first few, and a
// count) and the way out, before anything changes.
[[nodiscard]] base::Status check_nothing_in_the_way(const std::filesystem::path& output,
                                                    const std::vector<std::filesystem::path>& in_the_way);

// Flat layout, over an earlier generation: the files at the places of generated modules, outside what the
// generation removes first, that lack the generated header (the user's modules, a module whose header is gone).
std::vector<std::filesystem::path> flat_in_the_way(const std::filesystem::path& output,
                                                   const std::vector<base::GeneratedFile>& files,
                                                   const std::vector<std::filesystem::path>& removals);

// The warning that names the files kept in the package directory `package` (the first few, and a count).
std::optional<base::Warning> kept_files_warning(const std::filesystem::path& package,
                                                const std::vector<std::filesystem::path>& kept);

// What the generation would replace or remove that no earlier generation of this output wrote, refused naming
// it (the first few, and a count), before anything changes. Without `.vorn/metadata.json` in the output no
// earlier generation wrote there: anything at a generated file's place, and whatever of `removals` is there
// (but an empty directory), is the user's. With it, the output is an SDK's, replaced as usual.
[[nodiscard]] base::Status check_earlier_generation(const std::filesystem::path& output,
                                                    const std::vector<base::GeneratedFile>& files,
                                                    const std::vector<std::filesystem::path>& removals,
                                                    settings::Layout layout, std::string_view package_name);

struct OutputRequest {
  settings::Layout layout = settings::Layout::Packaged;
  std::string package_name;
  std::vector<std::filesystem::path> keep;
  // Finishes the files (formats them) once every check has passed, giving each to be staged as soon as its text
  // is final. Should it fail, every file is staged still, so that an error writing them comes first, as it would
  // when they are written before they are finished.
  std::function<base::Status(base::FinishedFiles&)> finish = nullptr;
  // Where what the commit moved aside is removed while the caller goes on; without it, before returning.
  platform::BackgroundRemoval* removal = nullptr;
  // Where the generation says at once that it waits for another one, or that it settled what a killed one left.
  Notify notify = nullptr;
  // Where the warning naming the user's files kept in the package directory goes.
  base::Warnings* warnings = nullptr;
};

// Checks every path and the output's location; then, holding the output directory (made when missing) against
// other generations (pipeline/output_lock.h), and once what a killed generation left there is settled, that
// nothing of the user's would be replaced or removed (above); then finishes the files while writing them into a
// staging directory, and moves them into place, replacing what the layout clears (above). A later file with the
// same path replaces an earlier one; a file or link at a generated path is replaced, never written through, and a
// link on the way to one is refused. Any failure leaves the output directory as it was.
[[nodiscard]] base::Status write_output_tree(const std::filesystem::path& output,
                                             const std::vector<base::GeneratedFile>& files,
                                             const OutputRequest& request);

}  // namespace tolvane::pipeline
