// The warnings of one generation as the command line prints them.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/warning.h"

namespace tolvane::cli {

// At most this many warning lines are printed for one generation; one more line counts the rest.
inline constexpr std::size_t kMaxWarningLines = 20;

// One line per warning, "tolvane: warning: {place}: {what}", with control characters escaped, up to
// kMaxWarningLines, then "tolvane: warning: and {n} more" for the rest.
void print_warnings(const base::Warnings& warnings, std::FILE* stream);

}  // namespace tolvane::cli
