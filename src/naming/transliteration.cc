// Applies the generated Latin-letter table to a text.
#include "naming/transliteration.h"

#include "platform/utf8.h"

namespace tolvane::naming {

// Decodes the text, looks each code point up by its offset from the table's start, and writes
// either the spelling or the character encoded again as UTF-8.
std::string transliterate(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : platform::decode_utf8(text)) {
    if (c >= kTransliterationFirst && c - kTransliterationFirst < kTransliterationCount) {
      const std::string_view spelling = kTransliterationTable[c - kTransliterationFirst];
      // An empty spelling falls through to the append below; otherwise the character would vanish.
      if (!spelling.empty()) {
        out += spelling;
        continue;
      }
    }
    platform::append_utf8(out, c);
  }
  return out;
}

}  // namespace tolvane::naming
