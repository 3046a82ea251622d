// Whether the comparison report is coloured: the terminal test of standard error, NO_COLOR and CLICOLOR_FORCE.
#pragma once

#include <optional>
#include <string_view>

namespace tolvane::cli {

// The values are those of NO_COLOR and CLICOLOR_FORCE, absent when the variable is not set.
bool colour_wanted(bool stderr_is_terminal, std::optional<std::string_view> no_color,
                   std::optional<std::string_view> clicolor_force);

// The same decision for this process: its standard error and its environment.
bool colour_wanted_for_stderr();

}  // namespace tolvane::cli
