// A printer for Python text built in C++: `$name$` substitution and an indentation guard, so the C++ that writes
// a block reads like the Python block it writes.
//
//   PythonPrinter p;
//   p.print(R"(
//     class $name$:
//         def __init__(self):
//   )", {{"name", class_name}});
//   {
//     auto indent = p.indent(8);
//     p.print("self._x = $value$\n", {{"value", literal}});
//   }
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane::emit::python {

class PythonPrinter {
 public:
  using Vars = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // Adds `indent` spaces to every line printed while it lives.
  class [[nodiscard]] Indent {
   public:
    Indent(const Indent&) = delete;
    Indent& operator=(const Indent&) = delete;
    ~Indent() { printer_.indent_ -= spaces_; }

   private:
    friend class PythonPrinter;
    Indent(PythonPrinter& printer, std::size_t spaces) : printer_(printer), spaces_(spaces) {
      printer_.indent_ += spaces_;
    }
    PythonPrinter& printer_;
    std::size_t spaces_;
  };

  Indent indent(std::size_t spaces = 4) { return Indent(*this, spaces); }

  // Prints `text`. A text that starts with a line feed (other than a lone line feed, which ends the line) is a
  // block: that line feed and the indentation common to its non-blank lines are dropped, and so is a last line
  // of only spaces (the indentation of a raw string's closing delimiter). Each line that has text gets the
  // current indentation; blank lines stay empty. `$name$` is replaced by the value of `name`, inserted as it is
  // (its own line feeds get no indentation); `$$` prints one `$`. A name without a value, or a `$` without its
  // closing `$`, is a broken invariant.
  void print(std::string_view text, Vars vars = {});

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void print_line(std::string_view line, Vars vars);

  std::string out_;
  std::size_t indent_ = 0;
  bool at_line_start_ = true;
};

}  // namespace tolvane::emit::python
