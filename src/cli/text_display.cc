// How paths and names are written inside messages: lossy UTF-8 for paths, an escaped quoted form for names.
#include "cli/text_display.h"

#include <cstdio>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::cli {

// Turns paths and other text into UTF-8 that can stand inside a message. A path is converted
// lossily and gets neither quotes nor escapes; quoted_form instead decodes its text to code
// points, escapes them one by one and adds double quotes.
std::string display_path(const std::filesystem::path& path) { return platform::utf8_lossy(path.native()); }

namespace {

void append_unicode_escape(std::string& out, char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
  out += "\\u{";
  out += hex;
  out += '}';
}

}  // namespace

std::string quoted_form(std::string_view text) {
  std::string out = "\"";
  for (char32_t c : platform::decode_utf8(text)) {
    switch (c) {
      case U'\0': out += "\\0"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      case U'\\': out += "\\\\"; break;
      case U'"': out += "\\\""; break;
      default:
        if (platform::is_grapheme_extend(c) || !platform::is_printable(c)) {
          append_unicode_escape(out, c);
        } else {
          platform::append_utf8(out, c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace tolvane::cli
