// The `compare` command's entry: compares each configured generator's output with its reference SDK.
#pragma once

#include <cstdio>
#include <filesystem>

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

// Where a comparison speaks: progress, diagnostics and the text report on `err`, the JSON report
// (when it goes to standard output) on `out`. Both streams are locked by the caller for the whole run.
struct CompareOutput {
  std::FILE* err = nullptr;
  std::FILE* out = nullptr;
  bool colour = false;
};

// Gives the comparison's own exit status (0, 1, 3 or 4) or an error text.
CommandOutcome compare_command(const CompareCmd& command, const std::filesystem::path& working_directory,
                               const CompareOutput& output);

}  // namespace tolvane::cli
