// Splits names into words and joins them in snake case and PascalCase.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::naming {

// Words of a name: broken at the separators " +-./:_" and before an upper-case letter that follows
// a lower-case letter or digit, or that starts a capitalised word after capitals ("XMLName" gives
// xml, name). Letters are lowered in ASCII; words are never empty.
std::vector<std::string> split_words(std::string_view text);

// The words joined with "_", except that digits glue to neighbouring words that hold letters
// ("v2Beta" gives v2beta, "item_2" stays item_2).
std::string snake_case(std::string_view text);

// Snake case of free text: white-space pieces, punctuation as spaces, and no "_" beside digits
// inside a piece ("Hello, World!" gives hello_world, "page_2_items" gives page2items).
std::string snake_case_text(std::string_view text);
// `snake_case_text` by its general walk over white-space runs, which it takes for every text but one of ASCII
// letters, digits and "_" alone; the result is the same for every text.
std::string snake_case_text_in_full(std::string_view text);

// Upper-cases the first character and every letter right after a digit ("v2beta" gives V2Beta).
std::string capitalize_word(std::string_view word);

// The capitalised words of `split_words`, concatenated ("XMLName" gives XmlName).
std::string pascal_words(std::string_view text);

// The text with a leading digit replaced by its word ("1Click" gives OneClick), so that it can name a class.
std::string spell_leading_digit(std::string text);

// The PascalCase type name of a document name; whole numbers become number words.
std::string pascal_case(std::string_view text);

// `pascal_case` after every character but an ASCII letter or digit has become a space.
std::string pascal_case_alnum(std::string_view text);

// A type name from a prefix and a name, re-split and re-capitalised as a whole.
std::string joined_type_name(std::string_view prefix, std::string_view name);

}  // namespace tolvane::naming
