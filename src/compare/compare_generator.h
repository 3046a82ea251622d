// One configuration file's comparison: every generator it configures against its reference SDK.
#pragma once

#include <cstdio>
#include <string>

#include "base/result.h"
#include "compare/compare_records.h"

namespace tolvane::compare {

struct RunFailure {
  std::string message;
};

// Records one result per generator (or one for a file that does not load). Fails only when a temporary
// directory cannot be created, which ends the whole run.
base::Result<void, RunFailure> compare_generator(CompareRun& run, const FoundConfig& config, std::FILE* progress);

// The spec joined onto the configuration's directory, its parent made canonical where possible.
std::filesystem::path normalize_spec_path(const std::filesystem::path& config_dir, const std::filesystem::path& spec);

}  // namespace tolvane::compare
