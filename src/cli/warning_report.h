// The warnings of one generation as the command line prints them.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/warning.h"

namespace tolvane::cli {

// At most this many warning lines are printed for one generation; the rest are counted by kind.
inline constexpr std::size_t kMaxWarningLines = 20;

// One line per warning, "tolvane: warning: {place}: {what}", with control characters escaped: the sub-clients
// left out first, then the other losses of operations, then the rest, each group in the order given, up to
// kMaxWarningLines;
// then, for the rest, one line per kind in the order of their first warning, "tolvane: warning: and {n} more
// {what that kind is}".
void print_warnings(const base::Warnings& warnings, std::FILE* stream);

}  // namespace tolvane::cli
