// Blank lines inside the method docstrings of the root client modules that show a code example.
// This runs after ruff because ruff strips the trailing spaces of blank docstring lines, and these docstrings keep
// eight spaces on each blank line; writing the spaces before formatting would not survive it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/trim.h"
#include "pyfmt/format_python_files.h"

namespace tolvane::pyfmt {
namespace {

constexpr std::string_view kDelimiter = "        \"\"\"";

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string fill_docstring_blank_lines(std::string_view text) {
  const bool final_line_feed = text.ends_with('\n');
  std::vector<std::string> lines = split_lines(text);
  std::size_t i = 0;
  while (i + 1 < lines.size()) {
    if (lines[i] != kDelimiter) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < lines.size() && lines[j] != kDelimiter) ++j;
    if (j == lines.size()) break;
    bool has_fence = false;
    for (std::size_t k = i + 1; k < j; ++k) {
      has_fence = has_fence || platform::trim_start_white_space(lines[k]).starts_with("```");
    }
    if (has_fence) {
      for (std::size_t k = i + 1; k < j; ++k) {
        if (lines[k].empty()) lines[k] = "        ";
      }
    }
    i = j + 1;
  }
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += '\n';
    out += lines[k];
  }
  if (final_line_feed) out += '\n';
  return out;
}

}  // namespace tolvane::pyfmt
