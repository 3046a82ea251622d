// UTF-8 validation, lossy decoding and code-point conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::platform {

// Where the first ill-formed sequence starts, and how many bytes it spans
// (no length when the text ends inside an incomplete sequence).
struct Utf8Error {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;
};

std::optional<Utf8Error> validate_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

// Decodes bytes, replacing each maximal ill-formed subpart with one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Decodes text that is known to be valid UTF-8 (invalid input is decoded lossily).
std::u32string decode_utf8(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

// Length in bytes of the well-formed sequence starting at text[i], or 0 when it is ill-formed there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

}  // namespace tolvane::platform
