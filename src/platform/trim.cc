// Trimming of Unicode white space at both ends of a UTF-8 text.
#include "platform/trim.h"

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::platform {

namespace {

// The length of the white-space character that begins at `i`, or 0 when none begins there.
std::size_t white_space_at(std::string_view text, std::size_t i) {
  const std::size_t length = utf8_sequence_length(text, i);
  if (length == 0) return 0;
  const std::u32string decoded = decode_utf8(text.substr(i, length));
  return decoded.size() == 1 && is_white_space(decoded[0]) ? length : 0;
}

}  // namespace

std::string_view trim_start_white_space(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = white_space_at(text, 0);
    if (length == 0) break;
    text.remove_prefix(length);
  }
  return text;
}

std::string_view trim_white_space(std::string_view text) {
  text = trim_start_white_space(text);
  for (;;) {
    // The last character begins at the last byte that is not a continuation byte.
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) break;
    --start;
    const std::size_t length = white_space_at(text, start);
    if (length == 0 || start + length != text.size()) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace tolvane::platform
