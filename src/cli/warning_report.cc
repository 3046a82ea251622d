// The warnings of one generation as the command line prints them.
#include "cli/warning_report.h"

#include <string>

#include "platform/debug_quote.h"

namespace tolvane::cli {

namespace {

void print_line(const std::string& text, std::FILE* stream) {
  // Places and what happened carry document text.
  const std::string line = "tolvane: warning: " + platform::escape_controls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
}

}  // namespace

void print_warnings(const base::Warnings& warnings, std::FILE* stream) {
  for (std::size_t i = 0; i < warnings.size() && i < kMaxWarningLines; ++i) {
    print_line(warnings[i].place + ": " + warnings[i].what, stream);
  }
  if (warnings.size() > kMaxWarningLines) {
    print_line("and " + std::to_string(warnings.size() - kMaxWarningLines) + " more", stream);
  }
}

}  // namespace tolvane::cli
