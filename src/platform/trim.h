// Trimming of Unicode white space at both ends of a UTF-8 text.
#pragma once

#include <string_view>

namespace tolvane::platform {

// The text without the Unicode white space at its start and end. Bytes that are not valid UTF-8 are never
// white space and stay.
std::string_view trim_white_space(std::string_view text);

// The text without the Unicode white space at its start.
std::string_view trim_start_white_space(std::string_view text);

}  // namespace tolvane::platform
