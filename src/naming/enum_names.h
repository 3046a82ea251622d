// Names of enum members from arbitrary enum values, and numbered names for repeats.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tolvane::naming {

// Lower-case snake-case identifier of an enum value: accented Latin letters spelled in ASCII,
// symbol values named (">=" gives greater_than_or_equal_to), leading numbers as words, UUIDs
// apart. May be empty.
std::string enum_value_identifier(std::string_view value);

// The upper-case member name of the generated enum class; never empty.
std::string enum_member_name(std::string_view value);

// How often each name was passed to `unique_name` before; one map per naming scope.
using RepeatCounts = std::map<std::string, std::uint64_t, std::less<>>;

// The name the first time, then the name with "_1", "_2", ... Only the names passed in are
// counted, not the numbered names handed out.
std::string unique_name(std::string_view name, RepeatCounts& counts);

}  // namespace tolvane::naming
