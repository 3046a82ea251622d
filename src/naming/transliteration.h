// Replaces accented and other non-ASCII Latin letters by ASCII spellings before enum values are named.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::naming {

// The table covers U+00C0 to U+017F; entries are ASCII text, empty where the character is kept.
inline constexpr char32_t kTransliterationFirst = 0x00C0;
inline constexpr std::size_t kTransliterationCount = 0x0180 - 0x00C0;
extern const std::array<std::string_view, kTransliterationCount> kTransliterationTable;

// Each character of the table's range is replaced by its spelling; every other character passes unchanged.
std::string transliterate(std::string_view text);

}  // namespace tolvane::naming
