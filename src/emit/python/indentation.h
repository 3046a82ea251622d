// Indentation of Python written from C++. A line built from pieces starts with `indent(n)`; a fixed block of
// Python is written as the text it is, its indentation in the literal.
#pragma once

#include <cstddef>
#include <string>

namespace tolvane::emit::python {

// The leading spaces of a line `spaces` columns deep.
inline std::string indent(std::size_t spaces) { return std::string(spaces, ' '); }

}  // namespace tolvane::emit::python
