// How paths and names are written inside messages: lossy UTF-8 for paths, an escaped quoted form for names.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::base {

// The path's bytes decoded as UTF-8, each maximal ill-formed subpart replaced by U+FFFD. No quotes.
std::string display_path(const std::filesystem::path& path);

// The text between double quotes, with backslash escapes for quotes, backslashes, tab, CR, LF and NUL,
// and \u{hex} for every character that is not printable or that extends a grapheme (combining marks).
std::string quoted_form(std::string_view text);

// The longest excerpt of a document's or configuration's text that a message shows, in characters: a line of
// secrets or a minified blob must not flood the message.
inline constexpr std::size_t kExcerptCharacters = 60;

// The byte offsets of the characters of `text` (each character's first byte), then the text's size.
std::vector<std::size_t> character_starts(std::string_view text);

// The characters [first, last) of a window of at most `width` characters of a text of `characters` characters
// that holds character `at`, which stands a third of the width from the window's start where the text allows.
std::pair<std::size_t, std::size_t> excerpt_window(std::size_t characters, std::size_t at, std::size_t width);

// The window of `text` (UTF-8) from excerpt_window(..., at, kExcerptCharacters), with "…" at each cut.
std::string excerpt(std::string_view text, std::size_t at = 0);

}  // namespace tolvane::base
