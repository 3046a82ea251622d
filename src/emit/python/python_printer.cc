// A printer for Python text built in C++.
#include "emit/python/python_printer.h"

#include <algorithm>
#include <vector>

#include "platform/invariant.h"

namespace tolvane::emit::python {
namespace {

// The pieces are views into `text`, each with its line feed, so "a\nb" gives "a\n" and "b". Only
// the last piece can lack a line feed, and empty text gives no pieces.
std::vector<std::string_view> split_keeping_line_feeds(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \n") == std::string_view::npos; }

}  // namespace

void PythonPrinter::print(std::string_view text, Vars vars) {
  if (!text.starts_with('\n') || text == "\n") {
    for (std::string_view line : split_keeping_line_feeds(text)) print_line(line, vars);
    return;
  }
  std::vector<std::string_view> lines = split_keeping_line_feeds(text.substr(1));
  // A blank last line that does end in a line feed is kept, so a block can close with an empty
  // line.
  if (!lines.empty() && !lines.back().ends_with('\n') && is_blank(lines.back())) lines.pop_back();
  // Stays `npos` when every line is blank; the loop below then never uses it, since blank lines
  // take the other branch.
  std::size_t common = std::string_view::npos;
  for (std::string_view line : lines) {
    if (!is_blank(line)) common = std::min(common, line.find_first_not_of(' '));
  }
  for (std::string_view line : lines) {
    // A blank line may be shorter than `common`, where `substr` would throw, so it is cut down to
    // its line feed alone.
    print_line(is_blank(line) ? line.substr(line.ends_with('\n') ? line.size() - 1 : line.size())
                              : line.substr(common),
               vars);
  }
}

void PythonPrinter::print_line(std::string_view line, Vars vars) {
  // `at_line_start_` lasts from one `print` to the next, so a line printed in several pieces is
  // indented once.
  if (at_line_start_ && !line.empty() && line != "\n") out_.append(indent_, ' ');
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t dollar = line.find('$', i);
    if (dollar == std::string_view::npos) {
      out_ += line.substr(i);
      break;
    }
    out_ += line.substr(i, dollar - i);
    // The search stays within this line, so a placeholder cannot run across a line feed.
    const std::size_t close = line.find('$', dollar + 1);
    TOLVANE_INVARIANT(close != std::string_view::npos, "a printed `$` has its closing `$`");
    const std::string_view name = line.substr(dollar + 1, close - dollar - 1);
    if (name.empty()) {
      out_ += '$';
    } else {
      const auto* var = std::find_if(vars.begin(), vars.end(), [name](const auto& v) { return v.first == name; });
      TOLVANE_INVARIANT(var != vars.end(), "every printed `$name$` has a value");
      // The value goes straight to the output and is not scanned again, so a `$` inside it is
      // printed as it is.
      out_ += var->second;
    }
    i = close + 1;
  }
  at_line_start_ = line.ends_with('\n');
}

}  // namespace tolvane::emit::python
