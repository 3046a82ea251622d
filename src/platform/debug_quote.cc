// The quoted form of a text in messages; one implementation for every message that quotes a value.
#include "platform/debug_quote.h"

#include <cstdio>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::platform {

namespace {

// The escape of a character that must not reach the terminal as it is.
void append_escape(std::string& out, char32_t c) {
  switch (c) {
    case U'\0': out += "\\0"; return;
    case U'\t': out += "\\t"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    default: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
      out += hex;
    }
  }
}

}  // namespace

namespace {

std::string escape_controls_except(std::string_view text, bool keep_line_feed_and_tab) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 || byte == 0x7F) && !(keep_line_feed_and_tab && (byte == '\n' || byte == '\t'))) {
      append_escape(out, byte);
      ++i;
      continue;
    }
    // C1 controls are the two-byte sequences C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        append_escape(out, next);
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(byte);
    ++i;
  }
  return out;
}

}  // namespace

std::string escape_controls(std::string_view text) { return escape_controls_except(text, false); }

std::string escape_controls_keeping_lines(std::string_view text) { return escape_controls_except(text, true); }

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {  // printable ASCII: the common case
      if (byte == '"' || byte == '\\') out += '\\';
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const std::size_t length = utf8_sequence_length(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const char32_t c = length == 1 ? byte : decode_utf8(text.substr(i, length)).front();
    if (is_grapheme_extend(c) || !is_printable(c)) {
      append_escape(out, c);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace tolvane::platform
