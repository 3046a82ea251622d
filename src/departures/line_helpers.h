// Line helpers that many departure rules share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/departure_rules.h"

namespace tolvane::departures {

// The region between the common leading and trailing lines of the two lists; none when they are equal.
// Trailing lines never reach into the leading ones.
std::optional<LineWindow> differing_window(const std::vector<std::string>& reference_lines,
                                           const std::vector<std::string>& tolvane_lines);

// The lines concatenated with white space outside quotes dropped; quoted text stays whole, escapes included.
std::string compact_lines(const std::vector<std::string>& lines);

// A Python identifier: "_" or a letter first, then "_", letters or digits (Unicode).
bool is_identifier(std::string_view text);

// The method name of "    def name(" or "    async def name(" (exactly four spaces of indent), or none.
std::optional<std::string_view> def_method_name(std::string_view line);

}  // namespace tolvane::departures
