// JSON pointers: the escaping of one token, and walking a pointer (the text after a `$ref`'s "#") into a value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace tolvane::json {

// "~1" becomes "/", then "~0" becomes "~" (so "~01" gives "~1").
std::string decode_pointer_token(std::string_view token);

// A name escaped for use inside a JSON pointer: "~" becomes "~0", then "/" becomes "~1".
std::string pointer_token(std::string_view name);

// An array step: an optional "+" and decimal digits; none for any other text and for a number beyond size_t.
std::optional<std::size_t> pointer_array_index(std::string_view token);

// The node the pointer names inside the value, or null. Empty segments before the first non-empty one are
// skipped (so "", "/" and "//" name the whole document); each segment is decoded "~1" to "/", then "~0" to
// "~"; an array step takes an optional "+" and decimal digits below the array's length. No percent-decoding.
const Value* follow_json_pointer(const Value& value, std::string_view pointer);

}  // namespace tolvane::json
