// The check of the ruff found on PATH against the version the generated project pins.
#include "pyfmt/ruff_version.h"

#include <chrono>

#include "platform/process.h"
#include "platform/trim.h"

namespace tolvane::pyfmt {

std::optional<std::string> ruff_version_of(std::string_view output) {
  std::string_view text = platform::trim_white_space(output);
  constexpr std::string_view kPrefix = "ruff ";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  // Some builds add what they were built from: "ruff 0.11.5 (abc123 2025-04-10)".
  text = text.substr(0, text.find(' '));
  if (text.empty() || text.find_first_not_of("0123456789.abrcdevpost+") != std::string_view::npos) return std::nullopt;
  if (text.front() < '0' || text.front() > '9') return std::nullopt;
  return std::string(text);
}

std::optional<base::Warning> ruff_version_warning() {
  // A ruff that does not answer at once is left to the formatting, which reports how it fails.
  auto run = platform::run_process({.argv = {"ruff", "--version"},
                                    .capture_stderr = false,
                                    .stdout_limit = 4096,
                                    .deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10)});
  if (!run.ok() || !run.output().status.success()) return std::nullopt;
  const std::optional<std::string> found = ruff_version_of(run.output().stdout_bytes);
  if (!found || *found == kPinnedRuffVersion) return std::nullopt;
  const std::string pinned(kPinnedRuffVersion);
  return base::Warning{"ruff",
                       "the `ruff` found on PATH is version " + *found + ", not " + pinned +
                           ", the version the generated pyproject.toml pins, so the SDK may be formatted otherwise; "
                           "install it with `pip install ruff==" + pinned + "`",
                       base::WarningKind::FormatterVersion};
}

}  // namespace tolvane::pyfmt
