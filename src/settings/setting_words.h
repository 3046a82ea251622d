// The enumerated settings (extra fields, enum type, layout) and the words that name their values.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tolvane::settings {

// How generated models treat response fields that their schema does not declare.
enum class ExtraFields { Allow, Ignore, Forbid };
// How string enums are generated.
enum class EnumType { PythonEnums, Literals };
// Which tree a generator writes.
enum class Layout { Packaged, Flat };

// The words of each enumeration, indexed by the enumerator's value. Configuration files, the
// environment and the command line all use these words.
inline constexpr std::array<std::string_view, 3> kExtraFieldsWords = {"allow", "ignore", "forbid"};
inline constexpr std::array<std::string_view, 2> kEnumTypeWords = {"python-enums", "literals"};
inline constexpr std::array<std::string_view, 2> kLayoutWords = {"packaged", "flat"};

constexpr std::string_view word(ExtraFields value) { return kExtraFieldsWords[static_cast<std::size_t>(value)]; }
constexpr std::string_view word(EnumType value) { return kEnumTypeWords[static_cast<std::size_t>(value)]; }
constexpr std::string_view word(Layout value) { return kLayoutWords[static_cast<std::size_t>(value)]; }

}  // namespace tolvane::settings
