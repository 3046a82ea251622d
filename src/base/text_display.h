// How paths and names are written inside messages: lossy UTF-8 for paths, an escaped quoted form for names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::cli {

// The path's bytes decoded as UTF-8, each maximal ill-formed subpart replaced by U+FFFD. No quotes.
std::string display_path(const std::filesystem::path& path);

// The text between double quotes, with backslash escapes for quotes, backslashes, tab, CR, LF and NUL,
// and \u{hex} for every character that is not printable or that extends a grapheme (combining marks).
std::string quoted_form(std::string_view text);

}  // namespace tolvane::cli
