// Writing Python at a relative depth.
#include "emit/python/code_printer.h"

#include <algorithm>
#include <vector>

#include "platform/invariant.h"

namespace tolvane::emit::python {
namespace {

// Appends Python lines to one output string at a shared depth. `emit` strips the common
// indentation and sends each non-blank line through `write_line`, which fills in the `$name$`
// values before `write_text` indents the result. `line` and `lines` go straight to `write_text`,
// so a `$` in them is plain text. Indent guards change the depth of the printer they refer to, so
// the printer must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // The rest after the last line feed counts as a line even when empty: "a\n" gives "a" and
      // "", and an empty text gives one empty line.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::size_t leading_spaces(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

bool is_blank(std::string_view line) { return leading_spaces(line) == line.size(); }

}  // namespace

CodePrinter::IndentGuard::IndentGuard(CodePrinter& printer, std::size_t levels)
    : printer_(printer), spaces_(levels * kStep) {
  printer_.depth_ += spaces_;
}

CodePrinter::IndentGuard::~IndentGuard() { printer_.depth_ -= spaces_; }

void CodePrinter::emit(std::string_view code, Variables variables) {
  if (code.starts_with('\n')) code.remove_prefix(1);
  std::vector<std::string_view> lines = split_lines(code);
  // Drops the indentation before a raw string's closing delimiter. A single line is kept, so the
  // check below can tell empty code from code that merely ends in a line feed.
  if (lines.size() > 1 && is_blank(lines.back())) lines.pop_back();
  TOLVANE_INVARIANT(!(lines.size() == 1 && lines.front().empty()), "printed code holds at least one character");
  std::size_t common = std::string_view::npos;
  for (const std::string_view line : lines) {
    if (!is_blank(line)) common = std::min(common, leading_spaces(line));
  }
  for (const std::string_view line : lines) {
    if (is_blank(line)) {
      blank_line();
    } else {
      // With lines indented by 6 and 10, `common` is 6 and `own` is 0 and 4; at depth 4 they land
      // at 4 and 8. The spaces are passed as a number so that further lines of a value get them
      // too.
      const std::size_t own = leading_spaces(line) - common;
      write_line(depth_ + own, line.substr(common + own), variables);
    }
  }
}

std::string CodePrinter::block() && {
  if (out_.ends_with('\n')) out_.pop_back();
  return std::move(out_);
}

void CodePrinter::line(std::string_view text) { write_text(depth_, text); }

void CodePrinter::line_with_indented_blanks(std::string_view text) { write_text(depth_, text, true); }

void CodePrinter::lines(std::string_view text) {
  // An empty text writes nothing here, whereas `line` would write an empty line.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    TOLVANE_INVARIANT(end != std::string_view::npos, "whole lines end with a line feed");
    write_text(depth_, text.substr(start, end - start));
    start = end + 1;
  }
}

void CodePrinter::blank_line() { out_ += '\n'; }

void CodePrinter::indentation_line() {
  out_.append(depth_, ' ');
  out_ += '\n';
}

void CodePrinter::write_line(std::size_t spaces, std::string_view line, Variables variables) {
  std::string text;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t open = line.find('$', at);
    text += line.substr(at, open == std::string_view::npos ? open : open - at);
    if (open == std::string_view::npos) break;
    const std::size_t close = line.find('$', open + 1);
    TOLVANE_INVARIANT(close != std::string_view::npos, "a $ in printed code is closed by another");
    const std::string_view name = line.substr(open + 1, close - open - 1);
    // The value is appended and the scan resumes after the closing `$`, so a dollar sign inside a
    // value is not read as a name.
    text += name.empty() ? std::string_view("$") : value_of(name, variables);
    at = close + 1;
  }
  write_text(spaces, text);
}

void CodePrinter::write_text(std::size_t spaces, std::string_view text, bool indent_blanks) {
  // A value's further lines continue at the line's depth; empty lines take no indentation unless asked.
  for (const std::string_view piece : split_lines(text)) {
    if (!piece.empty() || indent_blanks) out_.append(spaces, ' ');
    out_ += piece;
    out_ += '\n';
  }
}

std::string_view CodePrinter::value_of(std::string_view name, Variables variables) const {
  for (const auto& [key, value] : variables) {
    if (key == name) return value;
  }
  TOLVANE_UNREACHABLE("every $name$ in printed code has a value");
}

}  // namespace tolvane::emit::python
