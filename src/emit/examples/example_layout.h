// Example values written as Python text: on one line, or laid out over lines within 80 columns.
#pragma once

#include <cstddef>
#include <string>

#include "emit/examples/example_value.h"

namespace tolvane::emit::examples {

// The value on one line.
std::string render_example_inline(const ExampleValue& value);

// Whether the value goes over several lines whatever its width.
bool forces_line_breaks(const ExampleValue& value);

// The value laid out: `depth` is the indentation of the line where it starts, `column` the characters already on
// that line; both only decide what fits within 80 columns. The first line continues the current line; the others
// are indented relative to it, so a printer that places the value adds the line's own indentation.
std::string render_example(const ExampleValue& value, std::size_t depth, std::size_t column);

}  // namespace tolvane::emit::examples
