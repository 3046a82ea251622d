// One whole generation for one generator: from its resolved settings to the SDK tree written on disk.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/result.h"
#include "base/generated_file.h"
#include "base/warning.h"
#include "pipeline/output_lock.h"
#include "platform/background_removal.h"
#include "settings/resolution.h"

namespace tolvane::pipeline {

// What one generation wrote, and what it read otherwise than written or left out on the way (in the order
// the stages found it: load, lowering, emission).
struct GeneratedSdk {
  std::vector<base::GeneratedFile> files;  // each file written, by its path; its text is on disk only
  base::Warnings warnings;
  // The removal of what the generation left behind (the earlier tree it replaced, the formatter's copies), which
  // goes on after it has returned; letting go of the last holder waits for its end.
  std::shared_ptr<platform::BackgroundRemoval> leftovers = nullptr;
};

// Runs every stage of one generation and returns the files written under the settings' output directory.
// The first failing stage ends it; nothing on disk changes before emission has succeeded. `config_files`
// are the configuration files in use, which clearing a flat output directory never removes (nor the
// document itself).
// `notify` hears at once what the generation says before its warnings: that it waits for another generation into
// its output, or that it settled what a killed one left there.
[[nodiscard]] base::Result<GeneratedSdk> generate_sdk(
    settings::ResolvedSettings settings, const std::vector<std::filesystem::path>& config_files = {},
    const Notify& notify = nullptr);

// Wall-clock time spent in each stage of one generation, for the benchmark. `refusals` sums every refusal stage (the
// raw tree's checks by their own time, though they run beside the load); `emission` is rendering the files in memory,
// `formatting` the ruff runs over them, and `writing` putting the tree in place.
struct StageTimes {
  using Duration = std::chrono::steady_clock::duration;
  Duration load{};
  Duration refusals{};
  Duration lowering{};
  Duration emission{};
  Duration formatting{};
  Duration writing{};
  Duration own{};  // from the start to the end of emission: the stages above it, some of which run side by side
};

// generate_sdk, adding the time of each stage to `times`.
[[nodiscard]] base::Result<GeneratedSdk> generate_sdk_timed(
    settings::ResolvedSettings settings, const std::vector<std::filesystem::path>& config_files, StageTimes& times);

}  // namespace tolvane::pipeline
