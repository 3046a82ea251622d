// Wording of unexpected values for type errors.
#include "openapi/json_text/unexpected.h"

#include <cstdio>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::openapi::json_text {

namespace {

void append_code_point_escape(std::string& out, char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
  out += "\\u{";
  out += hex;
  out += '}';
}

}  // namespace

std::string describe_boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

std::string describe_string(std::string_view text) { return "string " + quote_text(text); }

std::string quote_text(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (byte == '"' || byte == '\\') out += '\\';
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    std::size_t length = platform::utf8_sequence_length(text, i);
    if (length == 0) {
      // Not UTF-8 (the loader rejects such text before reading); shown as the replacement character.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    char32_t c = platform::decode_utf8(text.substr(i, length)).front();
    switch (c) {
      case U'\0':
        out += "\\0";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      default:
        if (platform::is_grapheme_extend(c) || !platform::is_printable(c)) {
          append_code_point_escape(out, c);
        } else {
          out.append(text.substr(i, length));
        }
    }
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace tolvane::openapi::json_text
