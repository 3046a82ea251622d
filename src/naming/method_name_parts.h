// Cuts the method part out of a longer operation id (the group part before it is dropped).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::naming {

// The part after the first "_" (the whole name without one), in snake case, as an identifier:
// "users_list_all" gives list_all.
std::string after_first_underscore_identifier(std::string_view name);

// By the number of "_": none, the whole name in Unicode lower case; one, the part after it in
// lower case; more, `snake_case` of the whole name. Then `ascii_identifier`.
std::string sole_underscore_tail_identifier(std::string_view name);

// The name's words after the parent's words, in snake case, when the parent has two or more
// words and the name starts with all of them and goes on; absent otherwise.
std::optional<std::string> strip_common_word_prefix(std::string_view name, std::string_view parent);

// The names under which the method-name rules of API lowering call the first two.
inline std::string underscore_tail_identifier(std::string_view name) {
  return after_first_underscore_identifier(name);
}
inline std::string after_first_segment_identifier(std::string_view name) {
  return sole_underscore_tail_identifier(name);
}

}  // namespace tolvane::naming
