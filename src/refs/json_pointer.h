// Walking a JSON pointer (the text after a `$ref`'s "#") into a referenced document.
#pragma once

#include <string_view>

#include "json/value.h"

namespace tolvane::refs {

// The node the pointer names inside the value, or null. Empty segments before the first non-empty one are
// skipped (so "", "/" and "//" name the whole document); each segment is decoded "~1" to "/", then "~0" to
// "~"; an array step takes an optional "+" and decimal digits below the array's length. No percent-decoding.
const json::Value* follow_json_pointer(const json::Value& value, std::string_view pointer);

}  // namespace tolvane::refs
