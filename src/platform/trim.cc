// Trimming Unicode white space from both ends of a UTF-8 text.
#include "platform/trim.h"

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::platform {

namespace {

// The code point of the well-formed sequence at i, or none.
bool white_space_at(std::string_view text, std::size_t i, std::size_t& length) {
  length = utf8_sequence_length(text, i);
  if (length == 0) {
    length = 1;
    return false;
  }
  const std::u32string code_points = decode_utf8(text.substr(i, length));
  return code_points.size() == 1 && is_white_space(code_points[0]);
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    if (!white_space_at(text, begin, length)) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last sequence (at most four bytes).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t length = 0;
    if (!white_space_at(text, start, length) || start + length != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tolvane::platform
