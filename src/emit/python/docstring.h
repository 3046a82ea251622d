// The triple-quoted docstring block of a text, as model writers and the `docstring` template filter write it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "emit/python/code_printer.h"

namespace tolvane::emit::python {

// Three double quotes, one line per line of the text (backslashes doubled when asked) and three double quotes,
// every line `levels` steps deep, empty lines of the text too; no line feed after the closing quotes. Three double
// quotes in a row inside the text would close the docstring early, so every run of three is written with its third
// quote escaped; texts without such a run come out unchanged.
std::string render_docstring(std::string_view text, std::size_t levels, bool escape_backslashes);

// The same block written at the printer's depth, its closing quotes ending a line.
void print_docstring(std::string_view text, bool escape_backslashes, CodePrinter& printer);

// One line of text as it stands inside a docstring, with the same escapes as `render_docstring`; no indent. A line
// feed is kept as it is, so several lines may be given at once.
std::string docstring_line(std::string_view line, bool escape_backslashes);

}  // namespace tolvane::emit::python
