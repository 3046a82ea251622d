// The `internal-strip` command: prints a Python file with its comments removed, for fixture tooling.
#include "cli/internal_strip_command.h"

#include <cstdio>

#include "base/text_display.h"
#include "base/text_file.h"
#include "normalize/python_text.h"

namespace tolvane::cli {

CommandOutcome internal_strip_command(const std::filesystem::path& file) {
  Result<std::string, IoError> text = read_text_file(file);
  if (!text.ok()) return CommandOutcome::failure("could not read " + display_path(file) + ": " + text.error().display());
  const std::string stripped = normalize::normalize_python_text(*text);
  std::fwrite(stripped.data(), 1, stripped.size(), stdout);
  return CommandOutcome::success();
}

}  // namespace tolvane::cli
