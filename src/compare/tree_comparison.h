// Comparing two generated trees file by file through the departures, and the diff file of a mismatch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "openapi/model/open_api.h"

namespace tolvane::compare {

// One applied departure of a tree comparison; line 0 for a whole file.
struct TreeDeparture {
  std::string id;
  std::string file;
  std::uint64_t line = 0;
  bool operator==(const TreeDeparture&) const = default;
};

struct OnlyInReference {
  bool operator==(const OnlyInReference&) const = default;
};
struct OnlyInTolvane {
  bool operator==(const OnlyInTolvane&) const = default;
};
struct TextDiff {
  std::optional<std::string> diff;  // present only when diff text was asked for
  bool operator==(const TextDiff&) const = default;
};
// Text files that differ by more than the comparison explains or lists within its bounds on work.
struct UnlistedTextDiff {
  std::string reason = "too many differences to list";
  bool operator==(const UnlistedTextDiff&) const = default;
};
struct BinaryDiff {
  std::uint64_t reference_size = 0;
  std::uint64_t tolvane_size = 0;
  bool operator==(const BinaryDiff&) const = default;
};
struct CouldNotCompare {
  std::string message;
  bool operator==(const CouldNotCompare&) const = default;
};

struct FileDifference {
  std::string path;
  std::variant<OnlyInReference, OnlyInTolvane, TextDiff, UnlistedTextDiff, BinaryDiff, CouldNotCompare> kind;
  bool operator==(const FileDifference&) const = default;
};

// The most bytes of reference files that one comparison reads, and of diff text that it keeps for the diff
// file: each file is bounded (departures::kMaxTreeFileBytes), and so is their sum, so that a reference tree of
// many large files costs neither its size in memory nor a diff file of gigabytes. The files past the first
// bound are reported as not compared, the diffs after the first past the second as left out, each with the
// bound.
inline constexpr std::uint64_t kMaxReferenceBytesRead = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kMaxDiffTextBytes = std::uint64_t{128} << 20;

struct TreeComparison {
  std::vector<FileDifference> differences;
  // The files whose diff is left out of the diff text past kMaxDiffTextBytes.
  std::uint64_t diffs_left_out = 0;
  // The files not read past kMaxReferenceBytesRead.
  std::uint64_t files_not_read = 0;
  std::vector<TreeDeparture> departures;
  // Files whose bytes differ but which match once Python comments and trailing blanks (and blank lines at
  // the top of an __init__.py) are set aside, with no departure needed.
  std::uint64_t matched_after_normalising = 0;
};

struct TreeFailure {
  std::string message;
};

// Walks the union of both trees' files in byte order of their paths. Fails only when a tree cannot be
// listed or the reference tree has no file.
base::Result<TreeComparison, TreeFailure> compare_trees(const std::filesystem::path& reference_root,
                                                        const std::filesystem::path& tolvane_root, bool want_diff_text,
                                                        std::optional<openapi::OpenApi> document);

// The number of distinct relative paths in both trees; a tree that cannot be listed counts as empty.
std::uint64_t count_compared_files(const std::filesystem::path& reference_root,
                                   const std::filesystem::path& tolvane_root);

// "{:03}-{}.diff" of the result number and the label and generator joined by "-", every character but
// ASCII letters, digits, ".", "_" and "-" replaced by "_".
std::string diff_file_name(std::uint64_t number, std::string_view config_label, std::string_view generator);

// The start of every diff file's first line; compare knows the files it wrote by it.
inline constexpr std::string_view kDiffFileHeading = "# tolvane compare: ";

std::string render_diff_file(std::string_view config_label, std::string_view generator,
                             const std::vector<FileDifference>& differences);

}  // namespace tolvane::compare
