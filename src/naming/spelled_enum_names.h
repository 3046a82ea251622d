// Member names for enum values whose formed name is unusable or already taken: the marks around the value's
// letters and digits spelled as words ("+1" PLUS_ONE, "-name" MINUS_NAME, " " SPACE).
#pragma once

#include <string>
#include <string_view>

namespace tolvane::naming {

// How a value's formed member name (`enum_member_name`) serves as a member of a generated enum class.
enum class EnumNameFitness {
  kUsable,
  // No name can be told from the value: no letters or digits and some non-ASCII character.
  kUnnameable,
  // A run of digits too long for number words: the formed name is the digits behind "_".
  kDigitsOnly,
  // The formed name starts with "_", or a mark before the value's first digit is lost ("-1" and "+1" give ONE).
  kUnsuitable,
};

EnumNameFitness enum_name_fitness(std::string_view value);

// The formed member name with the ASCII marks before and after the value's letters and digits spelled as
// upper-case words around it; a value without letters or digits is named by its marks alone. A name that would
// still start with "_" or a digit gets "VALUE_" in front. Never empty; equal to the formed name when the value has
// no such marks and its formed name is usable.
std::string spelled_enum_member_name(std::string_view value);

// The member name of a value that no name can be told from (`kUnnameable`): the Unicode names of its characters
// and the words of its ASCII marks, in order, as upper-case words joined by "_" ("🎲" GAME_DIE, "⬅️"
// LEFTWARDS_BLACK_ARROW, "★!" BLACK_STAR_EXCLAMATION). Marks that only change the character before them (variation
// selectors, joiners) are passed over; a character without a name is U and its code point in hex (UE000). Cut
// at a word boundary past 120 bytes, never empty, and always led by a letter.
std::string character_named_enum_member_name(std::string_view value);

// The Python name of a property whose ASCII wire name has no letter or digit ("" empty, "$" dollar, "*" asterisk,
// "_" underscore): its marks spelled in lower case. Empty when the wire name has some other character.
std::string spelled_field_name(std::string_view wire_name);

}  // namespace tolvane::naming
