// Number words in snake case and PascalCase, bounded at 9999.
#include "naming/number_words.h"

#include <array>

#include "naming/ascii.h"
#include "platform/invariant.h"

namespace tolvane::naming {
namespace {

// Spells numbers up to 9999 as English words, by splitting off the thousands and then the hundreds
// and passing the remainder down. The snake-case form starts from digit text and reports what it
// cannot spell as absent; its two helpers take numbers that must be below their bounds. The
// PascalCase form takes a number, recurses on itself and has a fixed answer for larger ones.
constexpr std::array<std::string_view, 20> kUnits = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
// The first two entries are never read, because values below 20 come from kUnits.
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                    "fifty", "sixty", "seventy", "eighty", "ninety"};

constexpr std::array<std::string_view, 20> kUnitsPascal = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<std::string_view, 10> kTensPascal = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                          "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

}  // namespace

// "0" is accepted, but "05", an empty text and five or more digits are not. The length limit keeps
// the value at 9999 or less, so the thousands digit is a valid index into kUnits. "1005" gives
// one_thousand_five.
std::optional<std::string> number_text_words(std::string_view text) {
  if (text.empty() || text.size() > 4 || !all_digits(text)) return std::nullopt;
  if (text.front() == '0' && text.size() > 1) return std::nullopt;
  unsigned value = 0;
  for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
  if (value < 1000) return number_words_below_thousand(value);
  std::string out(kUnits[value / 1000]);
  out += "_thousand";
  if (value % 1000 != 0) {
    out += '_';
    out += number_words_below_thousand(value % 1000);
  }
  return out;
}

std::string number_words_below_hundred(unsigned n) {
  TOLVANE_INVARIANT(n < 100, "number words below a hundred");
  if (n < 20) return std::string(kUnits[n]);
  std::string out(kTens[n / 10]);
  // A zero remainder adds nothing, so 40 is "forty" and not "forty_zero".
  if (n % 10 != 0) {
    out += '_';
    out += kUnits[n % 10];
  }
  return out;
}

// 342 gives three_hundred_forty_two; the remainder passed on is always below 100.
std::string number_words_below_thousand(unsigned n) {
  TOLVANE_INVARIANT(n < 1000, "number words below a thousand");
  if (n < 100) return number_words_below_hundred(n);
  std::string out(kUnits[n / 100]);
  out += "_hundred";
  if (n % 100 != 0) {
    out += '_';
    out += number_words_below_hundred(n % 100);
  }
  return out;
}

// Needs no separator, since each word starts with a capital: 1234 gives
// OneThousandTwoHundredThirtyFour. Each recursive call gets a smaller, nonzero remainder.
std::string number_words_pascal(std::uint64_t n) {
  if (n < 20) return std::string(kUnitsPascal[n]);
  if (n < 100) {
    std::string out(kTensPascal[n / 10]);
    if (n % 10 != 0) out += kUnitsPascal[n % 10];
    return out;
  }
  if (n < 1000) {
    std::string out(kUnitsPascal[n / 100]);
    out += "Hundred";
    if (n % 100 != 0) out += number_words_pascal(n % 100);
    return out;
  }
  if (n < 10000) {
    std::string out(kUnitsPascal[n / 1000]);
    out += "Thousand";
    if (n % 1000 != 0) out += number_words_pascal(n % 1000);
    return out;
  }
  // Every number from 10000 up gives this same text, so it does not tell them apart.
  return "N";
}

}  // namespace tolvane::naming
