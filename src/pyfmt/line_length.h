// The line length every generated module is formatted to.
#pragma once

#include <cstddef>

namespace tolvane::pyfmt {

inline constexpr std::size_t kLineLength = 120;

}  // namespace tolvane::pyfmt
