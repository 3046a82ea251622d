// Enum member naming: symbols, numbers, UUIDs and accented words.
#include "naming/enum_names.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/number_words.h"
#include "naming/remembered.h"
#include "naming/transliteration.h"
#include "naming/words.h"
#include "platform/utf8.h"

namespace tolvane::naming {
namespace {

// Turns an enum value into an identifier by trying narrow rules before broad ones. The value is
// transliterated first, and the tests that follow see only that text: UUID, value with a fixed
// name, all digits with a leading zero, and last the general word rules. Words are rewritten as a
// list and joined with "_" near the end, because dropping underscores beside digits needs the
// joined text. The upper-case member name is built on that result, while the numbering of repeats
// stands apart and keeps its state in the caller's map.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kWholeValueNames = {{
    {"", "empty"},
    {"*", "all"},
    {"-", "hyphen"},
    {".", "dot"},
    {"/", "slash"},
    {"<", "less_than"},
    {"=", "equal_to"},
    {">", "greater_than"},
    {"|", "pipe"},
    {">=", "greater_than_or_equal_to"},
    {"<=", "less_than_or_equal_to"},
    {"!=", "not_equals"},
    {"==", "equal_to"},
    {"\"\"", "empty_string"},
}};

constexpr std::array<std::string_view, 10> kDigitWords = {"zero", "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};

constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Walks the pieces between dashes and needs exactly five of lengths 8, 4, 4, 4 and 12, with hex
// digits in either case.
bool is_uuid(std::string_view t) {
  constexpr std::array<std::size_t, 5> kGroupLengths = {8, 4, 4, 4, 12};
  std::size_t group = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = t.find('-', start);
    const std::string_view piece = t.substr(start, dash == std::string_view::npos ? t.npos : dash - start);
    // The count is tested before the index, so a sixth piece is refused instead of reading past
    // the array.
    if (group >= kGroupLengths.size() || piece.size() != kGroupLengths[group]) return false;
    for (char c : piece)
      if (!is_hex_digit(c)) return false;
    ++group;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return group == kGroupLengths.size();
}

// The table matches exactly, and "=" and "==" share equal_to, so two different values can get one
// name. Only "n/a" is compared without regard to case.
std::optional<std::string_view> whole_value_name(std::string_view t) {
  for (const auto& [value, name] : kWholeValueNames)
    if (t == value) return name;
  if (ascii_lower(t) == "n/a") return "not_applicable";
  return std::nullopt;
}

// The text must not be empty. "007" gives "7", and a text of zeros keeps its last one, so "000"
// gives "0".
std::string_view strip_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

std::string join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += '_';
    out += word;
  }
  return out;
}

std::size_t leading_digit_count(std::string_view word) {
  std::size_t n = 0;
  while (n < word.size() && is_digit(word[n])) ++n;
  return n;
}

// Spells out the digits that lead the first word so that the identifier starts with a letter: one
// digit becomes its word, two or more become "undefined". A first word "3fa85f64" becomes "three"
// and "fa85f64".
std::string uuid_identifier(std::string_view t) {
  std::vector<std::string> words = split_words(t);
  const std::size_t digits = leading_digit_count(words.front());
  if (digits > 0) {
    // Copied out before the front word is overwritten, then inserted as a word of its own.
    std::string rest = words.front().substr(digits);
    words.front() = digits == 1 ? std::string(kDigitWords[static_cast<std::size_t>(words.front()[0] - '0')])
                                : std::string("undefined");
    if (!rest.empty()) words.insert(words.begin() + 1, std::move(rest));
  }
  const std::string joined = drop_underscore_beside_digit(join(words));
  // A "_" left between two hex groups such as "3a_b4" goes too.
  std::string out;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    // Neighbours are read from `joined`, not `out`, so an earlier removal does not shift them. Two
    // characters are needed on each side: "3a_b4" becomes "3ab4", while "aa_b4" keeps its "_".
    const bool between_groups = joined[i] == '_' && i >= 2 && i + 2 < joined.size() && is_digit(joined[i - 2]) &&
                                is_letter(joined[i - 1]) && is_letter(joined[i + 1]) && is_digit(joined[i + 2]);
    if (!between_groups) out += joined[i];
  }
  return out;
}

// Whether the word is two or more characters ending in a letter with only digits before it ("10b").
bool is_number_with_letter(std::string_view word) {
  return word.size() >= 2 && is_letter(word.back()) && all_digits(word.substr(0, word.size() - 1));
}

bool is_single_letter(std::string_view word) { return word.size() == 1 && is_letter(word[0]); }

// A letter followed by one or more digits ("b2").
bool is_letter_with_digits(std::string_view word) {
  return word.size() >= 2 && is_letter(word[0]) && all_digits(word.substr(1));
}

bool is_one_or_two_letters(std::string_view word) {
  return (word.size() == 1 || word.size() == 2) && is_letter(word[0]) && is_letter(word.back());
}

// Maps the text to words, spells out a leading number, merges short pieces, then joins. The result
// is empty when the text holds no ASCII letter or digit.
std::string general_identifier(std::string_view t) {
  std::string mapped;
  for (char32_t c : platform::decode_utf8(t)) {
    // Apostrophes vanish instead of splitting, so "don't" stays one piece, "dont".
    if (c == U'\'' || c == U'\u2019') continue;
    mapped += is_letter_or_digit(c) ? static_cast<char>(c) : ' ';
  }
  std::vector<std::string> words = split_words(mapped);
  const bool t_digit_led = !t.empty() && is_digit(t.front());

  // Covers a text such as "_01_a", whose first word is a zero-led number although the text does
  // not start with a digit: it gives "01_a", where dropping underscores would give "01a".
  const bool underscores_survive = !t_digit_led && t.find('_') != std::string_view::npos && !words.empty() &&
                                   words.front().size() >= 2 && words.front().front() == '0' &&
                                   all_digits(words.front());

  if (!words.empty()) {
    std::string& first = words.front();
    const std::size_t digits = leading_digit_count(first);
    if (digits > 0) {
      const std::string_view d = std::string_view(first).substr(0, digits);
      const std::string rest = first.substr(digits);
      std::optional<std::string> number;
      // With something before the digits, zeros are not stripped, so "05" has no number words and
      // stays as digits, as does a number above 9999.
      if (!t_digit_led) {
        number = number_text_words(d);
      } else {
        number = number_text_words(strip_leading_zeros(d));
        // A number without words becomes "undefined" only when more text follows it. A value that
        // is nothing but digits, such as "12345", keeps them.
        if (!number && t.size() > d.size()) number = "undefined";
      }
      if (number) first = rest.empty() ? *number : *number + "_" + rest;
    }
  }

  // Runs of single letters ("U S A") become one word.
  std::vector<std::string> joined_letters;
  bool previous_single = false;
  for (std::string& word : words) {
    const bool single = is_single_letter(word);
    // `previous_single` describes the last word read, not the merged text, so a third letter still
    // joins after two have merged.
    if (single && previous_single) {
      joined_letters.back() += word;
    } else {
      joined_letters.push_back(std::move(word));
    }
    previous_single = single;
  }
  words = std::move(joined_letters);

  // A word joined to the one before it is tested again as part of it against the next word, so the
  // joined list is built in one pass.
  std::vector<std::string> joined;
  joined.reserve(words.size());
  for (std::string& word : words) {
    if (!joined.empty()) {
      const std::string& prev = joined.back();
      // "10b" and "c" give "10bc"; "b" and "c3" give "bc3". Neither result fits a left-hand
      // pattern again, so a merged word takes in no further word.
      if ((is_number_with_letter(prev) && is_one_or_two_letters(word)) ||
          (is_single_letter(prev) && is_letter_with_digits(word))) {
        joined.back() += word;
        continue;
      }
    }
    joined.push_back(std::move(word));
  }
  words = std::move(joined);

  std::string out = join(words);
  return underscores_survive ? out : drop_underscore_beside_digit(out);
}

std::string convert_enum_value_identifier(std::string_view value) {
  const std::string t = transliterate(value);
  if (is_uuid(t)) return uuid_identifier(t);
  if (const auto name = whole_value_name(t)) return std::string(*name);
  // "007" gives seven. With more than four digits after the zeros there are no number words, and
  // the value falls through to the general rules.
  if (t.size() >= 2 && t.front() == '0' && all_digits(t)) {
    if (auto words = number_text_words(strip_leading_zeros(t))) return *std::move(words);
  }
  return general_identifier(t);
}

}  // namespace

// Remembered: the lowering names each member twice (its member name and its Python name), and the name
// refusals name the same values again.
std::string enum_value_identifier(std::string_view value) { return remembered<convert_enum_value_identifier>(value); }

// Upper-casing comes before the escape, and every reserved name has a lower-case letter, so
// "class" gives CLASS without a trailing "_". The escape acts on empty and digit-led names.
std::string enum_member_name(std::string_view value) {
  return safe_identifier(ascii_upper(enum_value_identifier(value)));
}

// The count is read before it is raised: three calls with "a" give "a", "a_1" and "a_2".
std::string unique_name(std::string_view name, RepeatCounts& counts) {
  auto it = counts.find(name);
  if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
  const std::uint64_t seen = it->second++;
  if (seen == 0) return std::string(name);
  return std::string(name) + "_" + std::to_string(seen);
}

}  // namespace tolvane::naming
