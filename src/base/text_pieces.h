// The plain edits of text that every layer needs: replacing each occurrence of a text, and splitting at slashes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::base {

// The text with every occurrence of `from` replaced by `to`, left to right, never inside a replacement already
// made; the text as it is for an empty `from`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// The pieces between slashes: "a/b" gives {"a", "b"}, "a/" gives {"a", ""}, "" gives {""}.
std::vector<std::string_view> split_slashes(std::string_view text);

}  // namespace tolvane::base
