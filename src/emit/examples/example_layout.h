// Example values written as Python text: on one line, or laid out over lines within 80 columns.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "emit/examples/example_value.h"

namespace tolvane::emit::examples {

// The value on one line.
std::string render_example_inline(const ExampleValue& value);

// Whether the value goes over several lines whatever its width.
bool forces_line_breaks(const ExampleValue& value);

// How the README and reference.md show values, spread out for reading where a docstring keeps them short: a
// one-line list argument goes one item a line, a date-time call stays on one line, a whole float that ends a line
// drops its ".0", and a list's last item takes no comma.
struct DocumentStyle {
  bool spread_dicts = false;             // a one-entry dict argument goes over three lines (the README)
  std::set<std::string> one_line_dicts;  // the keywords whose dicts stay on one line: values typed Any
};

// The value laid out: `depth` is the indentation of the line where it starts, `column` the characters already on
// that line; both only decide what fits within 80 columns. The first line continues the current line; the others
// are indented relative to it, so a printer that places the value adds the line's own indentation. Without a
// style, the value is laid out as a docstring shows it.
std::string render_example(const ExampleValue& value, std::size_t depth, std::size_t column,
                           const DocumentStyle* style = nullptr);

}  // namespace tolvane::emit::examples
