// The `internal-strip` command: prints a Python file with its comments removed, for fixture tooling.
#include "cli/internal_strip_command.h"

#include <cstdio>

#include "base/text_display.h"
#include "base/text_file.h"
#include "comparison_text/python_text.h"

namespace tolvane::cli {

CommandOutcome internal_strip_command(const std::filesystem::path& file) {
  base::Result<std::string, base::IoError> text = base::read_text_file(file);
  if (!text.ok())
    return CommandOutcome::failure("could not read " + base::display_path(file) + ": " + text.error().display());
  const std::string stripped = comparison_text::normalize_python_text(*text);
  std::fwrite(stripped.data(), 1, stripped.size(), stdout);
  return CommandOutcome::success();
}

}  // namespace tolvane::cli
