// Word splitting, snake case and PascalCase of names taken from the document.
#include "naming/words.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/number_words.h"
#include "naming/remembered.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::naming {
namespace {

constexpr bool is_separator(char32_t c) {
  return c == U' ' || c == U'+' || c == U'-' || c == U'.' || c == U'/' || c == U':' || c == U'_';
}

// Whether the "_" at position i of a snake-cased piece goes: digits glue to what is around them,
// except after a number that opens the piece ("10_x" keeps its "_").
bool drops_in_piece(std::string_view piece, std::size_t i) {
  if (i + 1 < piece.size() && is_digit(piece[i + 1])) return true;
  if (i == 0 || !is_digit(piece[i - 1])) return false;
  std::size_t run_start = i - 1;
  while (run_start > 0 && is_digit(piece[run_start - 1])) --run_start;
  return run_start != 0;
}

constexpr std::array<std::string_view, 10> kDigitWords = {"Zero", "One", "Two",   "Three", "Four",
                                                          "Five", "Six", "Seven", "Eight", "Nine"};

// The characters of the text as code points: its bytes when it is ASCII, else its decoded form. Names are nearly
// always ASCII, and decoding them is wasted work on the many names a large document yields.
class CodePoints {
 public:
  explicit CodePoints(std::string_view text) : text_(text), ascii_(is_ascii(text)) {
    if (!ascii_) decoded_ = platform::decode_utf8(text);
  }
  bool ascii() const { return ascii_; }
  std::size_t size() const { return ascii_ ? text_.size() : decoded_.size(); }
  char32_t operator[](std::size_t i) const {
    return ascii_ ? static_cast<char32_t>(static_cast<unsigned char>(text_[i])) : decoded_[i];
  }

 private:
  std::string_view text_;
  bool ascii_;
  std::u32string decoded_;
};

// Each character that fails the test becomes one space. ASCII text keeps its length, and is changed in place.
template <typename Keep>
std::string spaces_for_others(std::string_view text, Keep keep) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (!keep(static_cast<char32_t>(c))) c = ' ';
    }
    return out;
  }
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : platform::decode_utf8(text)) {
    if (keep(c)) {
      platform::append_utf8(out, c);
    } else {
      out += ' ';
    }
  }
  return out;
}

// Calls `use(chars)` once with the characters of the text: its bytes (as std::string_view) when it is ASCII, else
// its code points (as std::u32string_view). The word walks below are compiled for each, so that the ASCII names
// nearly every document has are read and written a byte at a time without a test per character.
template <typename Use>
auto with_characters(std::string_view text, Use use) {
  if (is_ascii(text)) return use(text);
  const std::u32string decoded = platform::decode_utf8(text);
  return use(std::u32string_view(decoded));
}

// The text that words are written into: the bytes of ASCII text go through a pointer into room made beforehand,
// without a check of the room per byte; code points are appended as UTF-8.
template <typename Char>
class Written;

template <>
class Written<char> {
 public:
  explicit Written(std::size_t most) : text_(most, '\0'), at_(text_.data()) {}
  // The pointer is into this text's own room.
  Written(const Written&) = delete;
  Written& operator=(const Written&) = delete;
  void put(char c) { *at_++ = c; }
  bool empty() const { return at_ == text_.data(); }
  char back() const { return at_[-1]; }
  std::string take() && {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  std::string text_;
  char* at_;
};

template <>
class Written<char32_t> {
 public:
  explicit Written(std::size_t most) { text_.reserve(most); }
  void put(char32_t c) { platform::append_utf8(text_, c); }
  bool empty() const { return text_.empty(); }
  char back() const { return text_.back(); }
  std::string take() && { return std::move(text_); }

 private:
  std::string text_;
};

template <typename Chars>
using WrittenFor = Written<std::remove_cv_t<typename Chars::value_type>>;

// Calls `word(start, end)` for each word of the characters, in order, with the positions of its first character
// and of the one after its last. The word under way starts at `start`; it ends at a separator and before an
// upper-case letter that follows a lower-case letter or digit, or that starts a capitalised word after capitals.
// The words are handed over as positions rather than strings: a name is split on every conversion of it, and
// the names of deep inline types are long.
template <typename Chars, typename Word>
void for_each_word(Chars chars, Word word) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto c = chars[i];
    if (is_separator(c)) {
      if (i > start) word(start, i);
      start = i + 1;
      continue;
    }
    if (is_upper(c) && i > start) {
      const auto prev = chars[i - 1];
      const bool next_lower = i + 1 < chars.size() && is_lower(chars[i + 1]);
      if (is_lower(prev) || is_digit(prev) || (is_upper(prev) && next_lower)) {
        word(start, i);
        start = i;
      }
    }
  }
  if (chars.size() > start) word(start, chars.size());
}

// Writes the characters [start, end) in lower case.
template <typename Chars, typename Out>
void write_lowered(Out& out, Chars chars, std::size_t start, std::size_t end) {
  for (std::size_t k = start; k < end; ++k) out.put(to_lower(chars[k]));
}

}  // namespace

std::vector<std::string> split_words(std::string_view text) {
  return with_characters(text, [](auto chars) {
    std::vector<std::string> words;
    for_each_word(chars, [&](std::size_t start, std::size_t end) {
      WrittenFor<decltype(chars)> word(end - start);
      write_lowered(word, chars, start, end);
      words.push_back(std::move(word).take());
    });
    return words;
  });
}

std::string snake_case(std::string_view text) {
  return with_characters(text, [&](auto chars) {
    // Each word adds at most one "_".
    WrittenFor<decltype(chars)> out(2 * text.size());
    // Whether the part after the result's last "_" holds a letter; kept as words are added, so that a
    // long run of glued words is not scanned again for each word.
    bool segment_has_letter = false;
    for_each_word(chars, [&](std::size_t start, std::size_t end) {
      bool word_has_letter = false;
      for (std::size_t k = start; k < end && !word_has_letter; ++k) word_has_letter = is_letter(chars[k]);
      bool glue = out.empty();
      if (!glue && is_digit(chars[start]) && word_has_letter) glue = true;
      if (!glue && is_digit(out.back()) && segment_has_letter) glue = true;
      if (!glue) {
        out.put('_');
        segment_has_letter = false;
      }
      write_lowered(out, chars, start, end);  // words hold no "_": it is a separator
      segment_has_letter = segment_has_letter || word_has_letter;
    });
    return std::move(out).take();
  });
}

namespace {

// Whether every byte is an ASCII letter, digit or "_", as in nearly every property name: such a text is one piece
// of one run of snake_case_text.
bool only_word_characters(std::string_view text) {
  for (const char c : text) {
    if (!is_letter_or_digit(c) && c != '_') return false;
  }
  return true;
}

// `snake_case_text` of a text of ASCII letters, digits and "_" alone, in one pass: the words of `snake_case`
// (whose "_" is a separator as the space it would become is), with each joint "_" that the piece drops left
// out as it is reached. A large document has thousands of such names, each converted once.
std::string word_characters_snake_case_text(std::string_view text) {
  // Each word adds at most one "_".
  Written<char> out(2 * text.size());
  bool segment_has_letter = false;
  // Whether the snake case so far, with every joint "_" it would hold, is a number (an opening number keeps
  // the "_" after it).
  bool number_so_far = true;
  for_each_word(text, [&](std::size_t start, std::size_t end) {
    bool word_has_letter = false;
    for (std::size_t k = start; k < end && !word_has_letter; ++k) word_has_letter = is_letter(text[k]);
    const bool opens_with_digit = is_digit(text[start]);
    bool glue = out.empty();
    if (!glue && opens_with_digit && word_has_letter) glue = true;
    if (!glue && is_digit(out.back()) && segment_has_letter) glue = true;
    if (!glue) {
      const bool drops = opens_with_digit || (is_digit(out.back()) && !number_so_far);
      if (!drops) out.put('_');
      segment_has_letter = false;
      number_so_far = false;
    }
    write_lowered(out, text, start, end);
    number_so_far = number_so_far && !word_has_letter;
    segment_has_letter = segment_has_letter || word_has_letter;
  });
  return std::move(out).take();
}

}  // namespace

std::string snake_case_text(std::string_view text) {
  if (only_word_characters(text)) return word_characters_snake_case_text(text);
  return snake_case_text_in_full(text);
}

std::string snake_case_text_in_full(std::string_view text) {
  const CodePoints chars(text);
  std::string out;
  out.reserve(text.size());
  // Each run of characters between white space, with every character but an ASCII letter or digit as a space.
  std::string mapped;
  std::size_t i = 0;
  while (i < chars.size()) {
    while (i < chars.size() && platform::is_white_space(chars[i])) ++i;
    std::size_t end = i;
    while (end < chars.size() && !platform::is_white_space(chars[end])) ++end;
    if (end == i) break;
    mapped.assign(end - i, ' ');
    for (std::size_t k = i; k < end; ++k) {
      if (is_letter_or_digit(chars[k])) mapped[k - i] = static_cast<char>(chars[k]);
    }
    i = end;
    const std::string snake = snake_case(mapped);
    // The run's piece goes after a "_" when one comes before it; a run that leaves nothing takes the "_" back.
    const std::size_t before = out.size();
    if (!out.empty()) out += '_';
    const std::size_t piece_start = out.size();
    for (std::size_t k = 0; k < snake.size(); ++k) {
      if (snake[k] != '_' || !drops_in_piece(snake, k)) out += snake[k];
    }
    if (out.size() == piece_start) out.resize(before);
  }
  return out;
}

namespace {

// Appends the word with its first character and every letter right after a digit upper-cased.
void append_capitalized(std::string& out, std::string_view word) {
  const CodePoints chars(word);
  if (chars.ascii()) {
    const std::size_t first = out.size();
    out += word;
    for (std::size_t i = first; i < out.size(); ++i)
      if (i == first || is_digit(out[i - 1])) out[i] = to_upper(out[i]);
    return;
  }
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const bool raise = i == 0 || is_digit(chars[i - 1]);
    platform::append_utf8(out, raise ? to_upper(chars[i]) : chars[i]);
  }
}

}  // namespace

std::string capitalize_word(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  append_capitalized(out, word);
  return out;
}

std::string pascal_words(std::string_view text) {
  return with_characters(text, [&](auto chars) {
    WrittenFor<decltype(chars)> out(text.size());
    // Each word as append_capitalized writes it: its first character and every letter right after a digit raised.
    for_each_word(chars, [&](std::size_t start, std::size_t end) {
      for (std::size_t k = start; k < end; ++k) {
        const bool raise = k == start || is_digit(chars[k - 1]);
        out.put(raise ? to_upper(chars[k]) : to_lower(chars[k]));
      }
    });
    return std::move(out).take();
  });
}

std::string spell_leading_digit(std::string text) {
  if (text.empty() || !is_digit(text.front())) return text;
  return std::string(kDigitWords[static_cast<std::size_t>(text.front() - '0')]) + text.substr(1);
}

namespace {

std::string convert_pascal_case(std::string_view text) {
  std::string pascal;
  if (const auto number = number_text_words(text)) {
    pascal = pascal_words(*number);
  } else if (only_word_characters(text)) {
    // Nothing to space out, and the words leave only letters and digits, none leading once spelled: the
    // identifier is the spelled words as they are.
    return spell_leading_digit(pascal_words(text));
  } else {
    pascal = pascal_words(
        spaces_for_others(text, [](char32_t c) { return c == U'_' || platform::is_alphanumeric(c); }));
  }
  return ascii_identifier(spell_leading_digit(std::move(pascal)));
}

}  // namespace

std::string pascal_case(std::string_view text) { return remembered<convert_pascal_case>(text); }

std::string pascal_case_alnum(std::string_view text) {
  return pascal_case(spaces_for_others(text, [](char32_t c) { return is_letter_or_digit(c); }));
}

std::string joined_type_name(std::string_view prefix, std::string_view name) {
  std::string joined(prefix);
  joined += pascal_case(name);
  std::string out = pascal_words(joined);
  // A name joined to a stem that starts with a digit (the "_1Response" of an operation named 1) keeps the
  // underscore in front that makes it a Python name.
  if (!out.empty() && is_digit(out.front())) out.insert(out.begin(), '_');
  return out;
}

}  // namespace tolvane::naming
