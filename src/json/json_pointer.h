// JSON pointers: the escaping of one token, and walking a pointer (the text after a `$ref`'s "#") into a value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace tolvane::json {

// "~1" becomes "/", then "~0" becomes "~" (so "~01" gives "~1").
std::string decode_pointer_token(std::string_view token);

// A name escaped for use inside a JSON pointer: "~" becomes "~0", then "/" becomes "~1".
std::string pointer_token(std::string_view name);

// The JSON pointer that a URI fragment holds, its percent escapes ("%7B" for "{") decoded; none when a "%" is
// not followed by two hexadecimal digits.
std::optional<std::string> percent_decoded_fragment(std::string_view fragment);

// The tokens of a local reference "#/a/b" read as a URI fragment: percent-decoded first, then split at "/" and
// each token decoded ("~1" to "/", then "~0" to "~"); none when the text does not begin with "#/" or holds a
// malformed percent escape.
std::optional<std::vector<std::string>> local_reference_tokens(std::string_view reference);

// An array step: an optional "+" and decimal digits; none for any other text and for a number beyond size_t.
std::optional<std::size_t> pointer_array_index(std::string_view token);

// How the start of a pointer is read. After the first step both forms read alike: each segment, empty ones
// too, is decoded ("~1" to "/", then "~0" to "~") and steps into an object by its exact key or into an array by
// an index (an optional "+" and decimal digits) below its length. No percent-decoding here: the readers of a
// reference's fragment below do it.
enum class PointerForm {
  // "" names the whole value; any other pointer must begin with "/" (as local references within a document
  // are read).
  Strict,
  // Empty segments before the first non-empty one are skipped, so "", "/" and "//" name the whole value and
  // "a/b" reads as "/a/b" (as the fragment of a reference to another document is read).
  Lenient,
};

// The node the pointer names inside the value, or null.
const Value* follow_json_pointer(const Value& value, std::string_view pointer, PointerForm form);

// The node the pointer of a reference's fragment names: as written, and when that names nothing and the pointer
// holds a "%", percent-decoded (a URI fragment holds its pointer so).
const Value* follow_fragment_pointer(const Value& value, std::string_view pointer, PointerForm form);

// The target of a local reference text "#...": the strict pointer after the "#", read as written and, when that
// names nothing and it holds a "%", percent-decoded (a URI fragment holds its pointer so: "#/paths/~1a~1%7Bid%7D"
// names the path "/a/{id}"); null when the text does not begin with "#" or names nothing. A null value that is
// there is returned.
const Value* follow_local_reference(const Value& document, std::string_view reference);

}  // namespace tolvane::json
