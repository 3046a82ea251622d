// Looking for references out of a document in its text, without reading it.
#include "pipeline/references_in_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tolvane::pipeline {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_quote(char c) { return c == '"' || c == '\''; }

// The code point of `digits` hexadecimal digits at `at`, or nothing when they are not all there.
std::optional<std::uint32_t> hex_at(std::string_view text, std::size_t at, std::size_t digits) {
  if (text.size() - at < digits) return std::nullopt;
  std::uint32_t code = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    code = code * 16 + digit;
  }
  return code;
}

// Whether an escape of a quoted JSON or YAML text could write "$ref" with other bytes: a character escape
// ("\u0024", "\x72", "\U00000065") of one of its letters, an unreadable one, or a YAML escaped line break, which
// joins two lines into one word.
bool escapes_could_spell_ref(std::string_view text) {
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2)) {
    if (at + 1 == text.size()) return false;
    std::size_t digits = 0;
    switch (text[at + 1]) {
      case 'x': digits = 2; break;
      case 'u': digits = 4; break;
      case 'U': digits = 8; break;
      case '\n':
      case '\r': return true;
      default: continue;
    }
    const std::optional<std::uint32_t> code = hex_at(text, at + 2, digits);
    if (!code || *code == '$' || *code == 'r' || *code == 'e' || *code == 'f') return true;
  }
  return false;
}

}  // namespace

bool text_refers_only_within(std::string_view text) {
  // A wide encoding (UTF-16 or UTF-32) writes "$ref" with zero bytes between its letters.
  if (text.find('\0') != std::string_view::npos) return false;
  if (escapes_could_spell_ref(text)) return false;
  constexpr std::string_view kRef = "$ref";
  for (std::size_t at = text.find(kRef); at != std::string_view::npos; at = text.find(kRef, at + kRef.size())) {
    std::size_t i = at + kRef.size();
    if (i < text.size() && is_quote(text[i])) ++i;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size() || text[i] != ':') return false;
    ++i;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (text.size() - i < 2 || !is_quote(text[i]) || text[i + 1] != '#') return false;
  }
  return true;
}

}  // namespace tolvane::pipeline
