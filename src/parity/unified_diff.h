// The listing of a residual: each line marked "-" (reference), "+" (tolvane) or " " (both), three lines of
// context, longer unchanged runs folded into one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tolvane::parity {

// None when the texts are equal; fails with "too large to diff" past the line diff's bounds on memory and work.
base::Result<std::optional<std::string>, std::string> unified_diff(std::string_view reference,
                                                                   std::string_view explained);

}  // namespace tolvane::parity
