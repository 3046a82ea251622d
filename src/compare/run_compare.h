// The `compare` command: find the configuration files, compare each one's generators, report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "compare/compare_records.h"

namespace tolvane::compare {

struct CompareFailure {
  std::string message;
};

// The exit status (0, 1, 3 or 4), or an error text for the command line to print.
base::Result<std::uint8_t, CompareFailure> run_compare(const CompareOptions& options,
                                                       const std::filesystem::path& working_directory,
                                                       const CompareOutput& output);

// The configuration files under the paths (or the repository's top level when none), each once, in order.
base::Result<std::vector<FoundConfig>, CompareFailure> search_configs(const std::vector<std::filesystem::path>& paths,
                                                                      const std::filesystem::path& working_directory);

// The repository's top level above `directory`, or `directory` itself outside one.
std::filesystem::path git_toplevel(const std::filesystem::path& directory);

}  // namespace tolvane::compare
