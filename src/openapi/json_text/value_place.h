// The place, as a JSON pointer, of the value at a byte of a JSON text: what an error that gives only a line and
// a column (in a document written on one line) names for a reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::openapi::json_text {

// The pointer ("" for the whole text, else "/a/0/b" with each key escaped) of the innermost value whose text
// holds the byte at `offset`; none when the text is not well-formed JSON up to there, nests too deeply, or no
// value holds the byte.
std::optional<std::string> pointer_of_value_at(std::string_view text, std::size_t offset);

}  // namespace tolvane::openapi::json_text
