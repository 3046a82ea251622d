// Running `ruff format` on one module through its standard input, or on the files of a few directories.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/process.h"

namespace tolvane::pyfmt {

// Why ruff gave no formatted text: the message of the Format error.
struct RuffFailure {
  std::string message;
};

// How long one run of ruff may take before it is stopped and generation fails: a ruff that hangs (a broken
// install, a wrapper waiting on the network) must not block it for ever. The time grows with the module text
// the run formats; ruff itself takes well under a second per MiB.
inline constexpr std::chrono::seconds kRuffBaseDeadline{10};
inline constexpr std::chrono::seconds kRuffDeadlinePerMiB{4};
[[nodiscard]] std::chrono::milliseconds ruff_deadline(std::size_t bytes);

// The failure of a run that `ruff_deadline(bytes)` stopped.
[[nodiscard]] RuffFailure ruff_out_of_time(std::size_t bytes);

// What a failing ruff wrote to standard error is kept to its first and its last this many bytes in the message.
inline constexpr std::size_t kRuffErrorEnds = 4096;

// The standard error of a run made with `keep_stderr_ends = kRuffErrorEnds`, as a message shows it: trimmed,
// with the dropped middle of a flood marked.
[[nodiscard]] std::string ruff_error_text(const platform::ProcessOutput& output);

// Formats `text` as the module at `path` (relative to the working directory).
[[nodiscard]] base::Result<std::string, RuffFailure> format_one(const std::string& path, const std::string& text);

enum class BatchOutcome { kSucceeded, kFailed, kOutOfTime };

// Formats every Python file below the directories in place with the given settings arguments ("--isolated", or
// "--config" and a file, whose settings name no files to include or exclude), `bytes` of module text in all.
// kFailed when ruff did not run or did not succeed (which file failed is found by formatting them one by one);
// kOutOfTime when it was stopped at its deadline.
[[nodiscard]] BatchOutcome format_batch(const std::vector<std::string>& settings_arguments,
                                        const std::vector<std::filesystem::path>& directories, std::size_t bytes);

}  // namespace tolvane::pyfmt
