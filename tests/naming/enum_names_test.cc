// Enum member names of symbols, numbers, UUIDs and accented values; numbered repeats.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "naming/enum_names.h"
#include "naming/identifiers.h"
#include "naming/transliteration.h"

namespace tolvane::naming {
namespace {

// Checks how a value's text becomes an identifier and an upper-case member name, and how repeated
// names are numbered. Each table row goes through both functions from the raw value, so the member
// is tested on its own and not derived from the expected identifier. The other tests cover a very
// long input, the repeat counter that the caller holds and passes in, and the table that spells
// accented letters in ASCII.
struct EnumCase {
  std::string_view value;
  std::string_view identifier;
  std::string_view member;
};

// Number words stop at 9999, so "100px" gives "one_hundred_px" but "12345px" gives "undefined_px",
// while the bare "12345" keeps its digits. An identifier may start with a digit or be empty; the
// member name then gets a leading "_", as in "_12345" and "_". In the UUID rows a single leading
// digit is spelled, as 9 gives "nine", but the longer runs 123, 12 and 0000000 give "undefined".
const EnumCase kEnumCases[] = {
    {"", "empty", "EMPTY"},
    {">=", "greater_than_or_equal_to", "GREATER_THAN_OR_EQUAL_TO"},
    {"N/A", "not_applicable", "NOT_APPLICABLE"},
    {"\u00f1/a", "not_applicable", "NOT_APPLICABLE"},
    {"InProgress", "in_progress", "IN_PROGRESS"},
    {"IN_PROGRESS", "in_progress", "IN_PROGRESS"},
    {"don't", "dont", "DONT"},
    {"Caf\u00e9 au lait", "cafe_au_lait", "CAFE_AU_LAIT"},
    {"Stra\u00dfe", "strasse", "STRASSE"},
    {"U.S.A.", "usa", "USA"},
    {"a_b_c", "abc", "ABC"},
    {"iPhone", "i_phone", "I_PHONE"},
    {"aB2", "ab2", "AB2"},
    {"size 10bX", "size10bx", "SIZE10BX"},
    {"3-D", "three_d", "THREE_D"},
    {"2 in 1", "two_in1", "TWO_IN1"},
    {"99 bottles", "ninety_nine_bottles", "NINETY_NINE_BOTTLES"},
    {"100px", "one_hundred_px", "ONE_HUNDRED_PX"},
    {"1st", "one_st", "ONE_ST"},
    {"0", "zero", "ZERO"},
    {"00", "zero", "ZERO"},
    {"007", "seven", "SEVEN"},
    {"0123", "one_hundred_twenty_three", "ONE_HUNDRED_TWENTY_THREE"},
    {"1.5", "one5", "ONE5"},
    {"0x1F", "zero_x1f", "ZERO_X1F"},
    {"12345", "12345", "_12345"},
    {"012345", "012345", "_012345"},
    {"12345px", "undefined_px", "UNDEFINED_PX"},
    {"10000 items", "undefined_items", "UNDEFINED_ITEMS"},
    {"#1 item", "one_item", "ONE_ITEM"},
    {"#007", "007", "_007"},
    {"_007_x", "007_x", "_007_X"},
    {"x_1_y", "x1y", "X1Y"},
    {"\u20ac", "", "_"},
    {"123e4567-e89b-12d3-a456-4266141740ab", "undefined_e4567e89b12d3a4564266141740ab",
     "UNDEFINED_E4567E89B12D3A4564266141740AB"},
    {"9b2e4567-e89b-12d3-a456-4266141740ab", "nine_b2e4567e89b12d3a4564266141740ab",
     "NINE_B2E4567E89B12D3A4564266141740AB"},
    // Further symbols and edges.
    {"*", "all", "ALL"},
    {"|", "pipe", "PIPE"},
    {"!=", "not_equals", "NOT_EQUALS"},
    {"==", "equal_to", "EQUAL_TO"},
    {"\"\"", "empty_string", "EMPTY_STRING"},
    {"class", "class", "CLASS"},  // upper-case names are never reserved
    {"don\u2019t", "dont", "DONT"},
    {"\u0149", "n", "N"},  // the apostrophe of the spelling 'n goes too
    {"\u0130stanbul", "istanbul", "ISTANBUL"},  // spelled before any case change
    {"\u01C4ungla", "ungla", "UNGLA"},          // letters past the table are no letters
    {"\u0661\u0662 x", "x", "X"},               // nor are digits of other scripts
    {"12d3a456-e89b-12d3-a456-4266141740ab", "undefined_d3a456e89b12d3a4564266141740ab",
     "UNDEFINED_D3A456E89B12D3A4564266141740AB"},
    {"ABCDEF12-E89B-12D3-A456-4266141740AB", "abcdef12e89b12d3a4564266141740ab",
     "ABCDEF12E89B12D3A4564266141740AB"},
    {"0000000a-b000-0000-0000-000000000000", "undefined_a_b00000000000000000000000",
     "UNDEFINED_A_B00000000000000000000000"},
    {"abcdef12-e89a-b2d3-a456-4266141740ab", "abcdef12e89ab2d3a4564266141740ab",
     "ABCDEF12E89AB2D3A4564266141740AB"},  // "9a_b2" loses its "_" too
    {"1a2b3c4d-e89b-12d3-a456-4266141740ab", "one_a2b3c4de89b12d3a4564266141740ab",
     "ONE_A2B3C4DE89B12D3A4564266141740AB"},
};

TEST(EnumNames, ValueIdentifierAndMemberName) {
  for (const EnumCase& c : kEnumCases) {
    // The value is printed in quotes so that a failure on the empty row can still be recognised.
    EXPECT_EQ(enum_value_identifier(c.value), c.identifier) << '"' << c.value << '"';
    EXPECT_EQ(enum_member_name(c.value), c.member) << '"' << c.value << '"';
  }
}

// A long value full of joinable words is named in one pass, not one list shift per join.
TEST(EnumNames, LongValuesTakeLinearTime) {
  constexpr std::size_t n = 100'000;
  std::string value;
  // The first group "1a b " gives "one_a_b", because a leading number is spelled out. Later groups
  // keep the digit and lose the underscores around it and between the single letters, so each adds
  // "1ab"; that is why the loop for the expected text starts at 1.
  std::string expected = "one_a_b";
  for (std::size_t i = 0; i < n; ++i) value += "1a b ";
  for (std::size_t i = 1; i < n; ++i) expected += "1ab";
  std::string letters;
  for (std::size_t i = 0; i < n; ++i) letters += "x ";

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(enum_value_identifier(value), expected);
  // Single letters join without underscores, as "a_b_c" gives "abc", so n separate words collapse
  // into one run of n letters.
  EXPECT_EQ(enum_value_identifier(letters), std::string(n, 'x'));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The limit is loose on purpose of machine speed: it only has to tell a single pass over 400,000
  // characters from work that grows with the square of the length.
  EXPECT_LT(seconds, 5.0);
}

TEST(EnumNames, UniqueName) {
  // The counter is changed by each call and stands for one scope. The first use of a name returns
  // it as it is, and the second and third add "_1" and "_2".
  RepeatCounts counts;
  EXPECT_EQ(unique_name("status", counts), "status");
  EXPECT_EQ(unique_name("status", counts), "status_1");
  EXPECT_EQ(unique_name("status", counts), "status_2");
  EXPECT_EQ(unique_name("status_1", counts), "status_1");  // produced names are not counted
  // A fresh counter knows nothing of the first one, so the numbering starts again.
  RepeatCounts other_scope;
  EXPECT_EQ(unique_name("status", other_scope), "status");
}

TEST(EnumNames, TransliterationTable) {
  EXPECT_EQ(transliterate("\u00c0\u00c5\u00e9\u017e\u0130"), "AAezI");
  // One letter may be spelled with two, and only the first is then a capital: U+00C6 gives "Ae".
  // U+00DE gives "Th" in the same way.
  EXPECT_EQ(transliterate("\u00c6\u00d0\u00d8\u00de\u00df\u00e6\u00f0\u00f8\u00fe"), "AeDOThssaedoth");
  EXPECT_EQ(transliterate("\u0110\u0111\u0126\u0127\u0131\u0132\u0133\u0138\u013f\u0140\u0141\u0142"),
            "DdHhiIJijkLlLl");
  EXPECT_EQ(transliterate("\u0149\u014a\u014b\u0152\u0153\u0166\u0167\u017f"), "'nNnOeoeTts");
  // The signs in the range, and everything outside it, pass unchanged.
  EXPECT_EQ(transliterate("\u00d7\u00f7\u00bf\u0180\u20ac"), "\u00d7\u00f7\u00bf\u0180\u20ac");
  int spelled = 0;
  for (std::string_view s : kTransliterationTable) {
    // Empty entries mark characters without a spelling, which pass through unchanged, so they are
    // left out of the count.
    if (s.empty()) continue;
    ++spelled;
    for (char c : s) EXPECT_TRUE(c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << s;
  }
  // The range U+00C0 to U+017F holds 192 characters; without the signs U+00D7 and U+00F7, 190
  // remain. A row lost from the table shows up here.
  EXPECT_EQ(spelled, 190);
}

}  // namespace
}  // namespace tolvane::naming
