// Running `ruff format` on one module through its standard input, or on the files of a few directories.
#include "pyfmt/ruff_command.h"

#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/trim.h"
#include "platform/utf8.h"
#include "pyfmt/line_length.h"
#include "pyfmt/ruff_version.h"

namespace tolvane::pyfmt {
namespace {

// Names the version the generated project pins, which gives the formatting tolvane is checked against.
std::string not_found_message() {
  // The pinned version is turned into a std::string first, because a string view cannot be joined
  // to a literal with +.
  return "`ruff` was not found on PATH; install it (e.g. `pip install ruff==" + std::string(kPinnedRuffVersion) +
         "` or see https://docs.astral.sh/ruff/installation/) \xE2\x80\x94 tolvane defers Python formatting to ruff";
}

// An absent error_len means the bytes ended in the middle of a sequence, so there is no length to
// report. Otherwise an error_len of 1 with valid_up_to 7 reads "invalid utf-8 sequence of 1 bytes
// from index 7".
std::string describe_utf8_error(const platform::Utf8Error& error) {
  if (!error.error_len) return "incomplete utf-8 byte sequence from index " + std::to_string(error.valid_up_to);
  return "invalid utf-8 sequence of " + std::to_string(*error.error_len) + " bytes from index " +
         std::to_string(error.valid_up_to);
}

}  // namespace

std::string ruff_error_text(const platform::ProcessOutput& output) {
  std::string text = output.stderr_bytes;
  // The kept first and last parts lie next to each other in the bytes, so the mark goes at offset
  // 4096, where they join. The size test also keeps insert from throwing on a position past the
  // end.
  if (output.stderr_cut && text.size() > kRuffErrorEnds) {
    text.insert(kRuffErrorEnds, "\n[... the middle of ruff's standard error is left out ...]\n");
  }
  // Decoding comes after the insertion: the offset counts raw bytes, and a cut may have split a
  // character, which the lossy decoding then tolerates.
  return std::string(platform::trim_white_space(platform::utf8_lossy(text)));
}

// Adds a share of the per-MiB time to the base: 512 KiB gives 10000 ms + 0.5 * 4000 ms = 12000 ms.
std::chrono::milliseconds ruff_deadline(std::size_t bytes) {
  constexpr double kMiB = 1024.0 * 1024.0;
  // Floating point keeps the part of a MiB; whole-number division would give a module under 1 MiB
  // no extra time.
  const auto extra =
      std::chrono::duration<double, std::milli>(kRuffDeadlinePerMiB) * (static_cast<double>(bytes) / kMiB);
  return kRuffBaseDeadline + std::chrono::duration_cast<std::chrono::milliseconds>(extra);
}

// Computes the deadline again from `bytes`, so the caller must pass the same count the run was
// started with. The message rounds to whole seconds: 1.3 MiB allows 15.2 s and reads as 15 s.
RuffFailure ruff_out_of_time(std::size_t bytes) {
  const auto seconds = std::chrono::round<std::chrono::seconds>(ruff_deadline(bytes)).count();
  return RuffFailure{"ruff did not finish within " + std::to_string(seconds) +
                     " s and was stopped (a run of ruff may take " + std::to_string(kRuffBaseDeadline.count()) +
                     " s, and " + std::to_string(kRuffDeadlinePerMiB.count()) +
                     " s more for each MiB of module text it formats)"};
}

// The text goes in through standard input and comes back through standard output, so the file at
// `path` is not rewritten; the path only tells ruff which file the text stands for.
base::Result<std::string, RuffFailure> format_one(const std::string& path, const std::string& text) {
  auto run = platform::run_process({.argv = {"ruff", "format", "--line-length", std::to_string(kLineLength),
                                             "--stdin-filename", path, "-"},
                                    .stdin_bytes = text,
                                    .keep_stderr_ends = kRuffErrorEnds,
                                    .deadline = std::chrono::steady_clock::now() + ruff_deadline(text.size())});
  if (!run.ok()) {
    const platform::ProcessError& error = run.error();
    // Each kind returns, so the code below the switch runs only when there is an output to take.
    switch (error.kind) {
      case platform::ProcessErrorKind::ProgramNotFound:
        return RuffFailure{not_found_message()};
      case platform::ProcessErrorKind::StartFailed:
        return RuffFailure{"could not run `ruff`: " + error.message()};
      case platform::ProcessErrorKind::WaitFailed:
        return RuffFailure{"waiting on ruff failed: " + error.message()};
    }
  }
  platform::ProcessOutput output = std::move(run).output();
  // Tested before the write error and the exit status, so that a run stopped at its deadline is
  // reported as that, whatever the other two hold.
  if (output.deadline_exceeded) return ruff_out_of_time(text.size());
  // When the source was not written in full, ruff may have seen only part of the module, so even a
  // successful exit is not accepted.
  if (output.stdin_errno != 0) {
    return RuffFailure{"could not write source to ruff: " + platform::os_error_text(output.stdin_errno)};
  }
  if (!output.status.success()) {
    return RuffFailure{"ruff exited with " + output.status.describe() + ": " + ruff_error_text(output)};
  }
  if (auto invalid = platform::validate_utf8(output.stdout_bytes)) {
    return RuffFailure{"ruff produced non-UTF-8 output: " + describe_utf8_error(*invalid)};
  }
  // A member is not moved implicitly on return; without std::move the whole module text would be
  // copied.
  return std::move(output.stdout_bytes);
}

BatchOutcome format_batch(const std::vector<std::string>& settings_arguments,
                          const std::vector<std::filesystem::path>& directories, std::size_t bytes) {
  // Ignore files around the directories (a `.ignore` above them, a global gitignore) must not leave a file
  // unformatted: every file below them is formatted.
  std::vector<std::string> argv = {"ruff", "format", "--no-cache", "--quiet", "--no-respect-gitignore",
                                   "--line-length", std::to_string(kLineLength)};
  // The settings must stand before the "--", since ruff takes what follows it as paths. The "--"
  // in turn keeps a directory whose name begins with a dash from being read as an option.
  argv.insert(argv.end(), settings_arguments.begin(), settings_arguments.end());
  argv.push_back("--");
  for (const auto& directory : directories) argv.push_back(directory.string());
  auto run = platform::run_process({.argv = std::move(argv),
                                    .capture_stderr = false,
                                    .deadline = std::chrono::steady_clock::now() + ruff_deadline(bytes)});
  // Has to come before the status test, which would turn a stopped run into kFailed and lose the
  // difference the caller is told about.
  if (run.ok() && run.output().deadline_exceeded) return BatchOutcome::kOutOfTime;
  return run.ok() && run.output().status.success() ? BatchOutcome::kSucceeded : BatchOutcome::kFailed;
}

}  // namespace tolvane::pyfmt
