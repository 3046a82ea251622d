// Trimming Unicode white space from both ends of a UTF-8 text.
#pragma once

#include <string_view>

namespace tolvane::platform {

// The text without the White_Space characters at its start and end. Bytes that are not UTF-8 count as
// text, not as white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace tolvane::platform
