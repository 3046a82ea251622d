// Unicode character properties and case mapping, backed by ICU.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::platform {

bool is_white_space(char32_t c);      // White_Space
bool is_alphabetic(char32_t c);       // Alphabetic
bool is_numeric_nd_nl_no(char32_t c);  // general category Nd, Nl or No
bool is_alphanumeric(char32_t c);     // Alphabetic or Nd/Nl/No
bool is_grapheme_extend(char32_t c);  // Grapheme_Extend

// Printable in the sense used when escaping text for display: false for control, format,
// surrogate, private-use and unassigned code points and for line and paragraph separators.
bool is_printable(char32_t c);

// Two-letter general category abbreviation ("Lu", "Nd", "Cn", ...).
std::string_view general_category(char32_t c);

// The character's Unicode name ("GAME DIE" for U+1F3B2), or "" for one that has none (unassigned, private use).
std::string character_name(char32_t c);

// Full (context-free) case mappings of one code point; may give several code points.
std::u32string lower_full(char32_t c);
std::u32string upper_full(char32_t c);
std::u32string to_lower_full(std::u32string_view text);
std::u32string to_upper_full(std::u32string_view text);

// The NFKC form of UTF-8 text, as Python normalises identifiers; the text itself when it is not valid UTF-8.
std::string nfkc(std::string_view utf8);

}  // namespace tolvane::platform
