// HTTP status keys of responses and the error class name of each error status.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane::ir {

// A response key read as a status: leading Unicode white space skipped, an optional "+", then a run of ASCII
// digits worth at most 65535 (whatever follows is ignored). None for "default", "", "-404" and the like.
std::optional<std::uint16_t> parse_status_code(std::string_view key);

// The error class name of a status ("NotFoundError" for 404); none for a status without one.
std::optional<std::string_view> status_error_class_name(std::uint16_t status);

}  // namespace tolvane::ir
