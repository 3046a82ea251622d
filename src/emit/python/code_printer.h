// The printer every computed piece of Python is written with. Code is given as it reads: a C++ raw string whose
// common indentation is stripped, so a block sits in the source at whatever depth suits the C++; the printer adds
// the depth it is at, which an indent guard raises for as long as it lives. `$name$` in the code is replaced by the
// value given for it (`$$` is a dollar sign); a name without a value is a fault of the writer, and stops the
// process rather than writing broken code.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane::emit::python {

class CodePrinter {
 public:
  using Variables = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // Raises the printer's depth by `levels` steps of four spaces until it goes out of scope.
  class [[nodiscard]] IndentGuard {
   public:
    IndentGuard(CodePrinter& printer, std::size_t levels);
    ~IndentGuard();
    IndentGuard(const IndentGuard&) = delete;
    IndentGuard& operator=(const IndentGuard&) = delete;

   private:
    CodePrinter& printer_;
    std::size_t spaces_;
  };

  CodePrinter() = default;
  // A printer whose lines start `levels` steps deep, for a block that lands inside a class or a function.
  explicit CodePrinter(std::size_t levels) : depth_(levels * kStep) {}

  // Writes `code` line by line at the current depth, each line ended by a line feed. A line feed right at the start
  // and a last line of spaces only (the ends of a raw string) are dropped, and the indentation its non-empty lines
  // share is stripped. An empty line stays empty. A value holding line feeds continues each further line at the
  // depth of the line it lands in.
  void emit(std::string_view code, Variables variables = {});

  // One computed line written as it is, at the current depth: no `$` in it is read and no space stripped. Further
  // lines continue at the same depth. Empty, it is an empty line.
  void line(std::string_view text);

  // As `line`, but an empty line among the text is written as the current indentation alone: some generated
  // docstrings keep such lines.
  void line_with_indented_blanks(std::string_view text);

  // Whole lines, each ended by a line feed (a rendered template), written as they are at the current depth.
  void lines(std::string_view text);

  // An empty line.
  void blank_line();

  // A line of the current indentation alone: some generated docstrings keep such lines.
  void indentation_line();

  IndentGuard indent(std::size_t levels = 1) { return IndentGuard(*this, levels); }

  bool empty() const { return out_.empty(); }
  const std::string& text() const& { return out_; }
  std::string text() && { return std::move(out_); }
  // The text without its last line feed: a block that a template or a join puts between other lines.
  std::string block() &&;

  static constexpr std::size_t kStep = 4;

 private:
  void write_line(std::size_t spaces, std::string_view line, Variables variables);
  void write_text(std::size_t spaces, std::string_view text, bool indent_blanks = false);
  std::string_view value_of(std::string_view name, Variables variables) const;

  std::string out_;
  std::size_t depth_ = 0;
};

}  // namespace tolvane::emit::python
