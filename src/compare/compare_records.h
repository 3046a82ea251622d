// The records that the parts of the `compare` command hand to each other, and its progress line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <functional>

#include "base/generated_file.h"
#include "base/result.h"
#include "compare/tree_comparison.h"
#include "settings/config_reader.h"
#include "settings/resolution.h"
#include "settings/setting_words.h"

namespace tolvane::compare {

// tolvane's own generation of one generator's SDK.
using Generation = std::function<base::Result<std::vector<base::GeneratedFile>>(settings::ResolvedSettings)>;

// The command's arguments, as the command line parsed them.
struct CompareOptions {
  std::vector<std::filesystem::path> paths = {};
  std::optional<std::string> reference_command = std::nullopt;
  std::optional<std::filesystem::path> json = std::nullopt;  // "-" is standard output
  std::optional<std::filesystem::path> diff_dir = std::nullopt;
  // The whole generation pipeline when empty; tests put a stand-in here.
  Generation generation = nullptr;
};

// Where the command speaks: progress and the text report on `err`, the JSON report for "-" on `out`.
struct CompareOutput {
  std::FILE* err = nullptr;
  std::FILE* out = nullptr;
  bool colour = false;
  std::string version;  // the program's version text, for the JSON report
};

struct FoundConfig {
  std::string label;
  std::filesystem::path path;
  // Whether its error may quote its text: only for a file of the work tree reached without a link.
  settings::ConfigText text = settings::ConfigText::kOutsideTree;
};

enum class ComparisonStatus { Matched, Mismatched, CouldNotCheck };

// "matched", "mismatched", "could_not_check".
std::string_view status_word(ComparisonStatus status);

struct ReferenceResult {
  std::string command;
  std::optional<std::int32_t> exit_code;
  std::optional<std::string> diagnostic;
};

struct GeneratorTiming {
  std::optional<double> reference_seconds = std::nullopt;
  std::optional<double> tolvane_seconds = std::nullopt;
  std::optional<double> speedup = std::nullopt;
  std::optional<double> saved_seconds = std::nullopt;
};

struct ComparisonSummary {
  settings::Layout layout = settings::Layout::Packaged;
  std::uint64_t files_compared = 0;
  std::vector<std::string> differing;
  std::vector<std::string> only_in_reference;
  std::vector<std::string> only_in_tolvane;
  // "{path}: {reason}" for each differing file that could not be read or compared. Such a file is also among
  // `differing`, as the JSON report lists it; the text report names it once, under "could not compare".
  std::vector<std::string> could_not_compare;
  std::unordered_set<std::string> could_not_compare_paths;
  std::vector<TreeDeparture> departures;
  // Files that match only once Python comments and trailing blanks are set aside.
  std::uint64_t matched_after_normalising = 0;
  std::optional<std::string> diff_file;
};

struct GeneratorComparison {
  ComparisonStatus status = ComparisonStatus::CouldNotCheck;
  std::string config_file;
  std::optional<std::string> generator;
  std::optional<std::string> spec;
  std::optional<ReferenceResult> reference;
  std::optional<ComparisonSummary> comparison;
  std::optional<std::string> reason;
  std::optional<GeneratorTiming> timing;
};

// The `--diff-dir` as the user wrote it (for messages) and as a path joined onto the working directory.
struct DiffDir {
  std::string shown;
  std::filesystem::path path;
};

struct CompareRun {
  std::vector<GeneratorComparison> results;
  std::vector<std::string> diff_failures;
  std::optional<DiffDir> diff_dir;
  CompareOptions options;
  bool colour = false;
};

// Writes "compare: {text}\n" on the progress stream, control characters of the text escaped (it carries
// commands, paths and file names from configurations and the reference tree); a failed write is ignored.
void print_compare_line(std::FILE* progress, std::string_view text);

}  // namespace tolvane::compare
