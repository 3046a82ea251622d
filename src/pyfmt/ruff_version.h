// The ruff version that the generated project pins, and the check of the ruff found on PATH against it: another
// version may format the modules otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/warning.h"

namespace tolvane::pyfmt {

// The version that the generated pyproject.toml pins; the formatting tolvane's output is checked against.
inline constexpr std::string_view kPinnedRuffVersion = "0.11.5";

// The version of `ruff --version` output ("ruff 0.11.5"); none for any other text.
std::optional<std::string> ruff_version_of(std::string_view output);

// A warning when the `ruff` found on PATH says it is another version than the pinned one. A ruff that cannot be
// run or does not answer with a version gives none: formatting reports what is wrong with it.
std::optional<base::Warning> ruff_version_warning();

}  // namespace tolvane::pyfmt
