// Texts joined with a separator between each two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::base {

// "a, b, c" for {"a", "b", "c"} and ", "; "" for no parts.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace tolvane::base
