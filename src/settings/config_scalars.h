// The strict readings of plain scalars in a configuration file: null, booleans and unsigned integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane::settings {

// An untagged, unquoted scalar is null when its text is empty, "~" or "null" in any ASCII case.
bool is_null_scalar_text(std::string_view text);

// "true" or "false" in any ASCII case; yes, no, on, off, 1 and 0 are not booleans here.
std::optional<bool> parse_config_bool(std::string_view text);

// An optional "+", a 0x/0o/0b prefix or decimal digits without a leading zero, single "_" between digits,
// at most 4294967295.
std::optional<std::uint32_t> parse_config_u32(std::string_view text);

}  // namespace tolvane::settings
