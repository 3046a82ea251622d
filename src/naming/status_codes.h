// HTTP status keys of an operation's responses and the error class name of each error status.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane::naming {

// The error class name of an HTTP status ("NotFoundError" for 404); none for a status without one.
std::optional<std::string_view> status_error_class_name(std::uint16_t status);

// A response key read as a status: leading Unicode white space skipped, one optional "+" ("-" gives none),
// then a run of ASCII digits whose value fits in 16 bits; whatever follows the run is ignored. None for
// "default", the empty key and every key without digits there. "4XX" gives 4.
std::optional<std::uint16_t> parse_status_code(std::string_view key);

}  // namespace tolvane::naming
