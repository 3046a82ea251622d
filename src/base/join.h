// Texts joined with a separator between each two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::base {

// "a, b, c" for {"a", "b", "c"} and ", "; "" for no parts.
std::string join(const std::vector<std::string>& parts, std::string_view separator);

// "a, b and c" for {"a", "b", "c"}, "a and b" for two, the part itself for one, "" for none: a list in a message.
std::string join_listed(const std::vector<std::string>& parts);

}  // namespace tolvane::base
