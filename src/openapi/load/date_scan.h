// The date-like plain scalars of a YAML text, which usage examples look declared string examples up in.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tolvane::openapi {

// Scans the raw bytes (comments, keys and block scalars included) for a date YYYY-MM-DD that no quote,
// ASCII letter or digit precedes, and takes from it up to the next , ] } line feed, carriage return, " # or '
// (or the end of the text), without trailing white space. Each text once, in byte order.
std::set<std::string> scan_date_scalars(std::string_view text);

}  // namespace tolvane::openapi
