// The JSON-text cursor: whitespace, literals, strings, numbers, containers, skipping and whole values.
#include "openapi/json_text/json_text_reader.h"

#include <bit>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "openapi/json_text/unexpected.h"
#include "platform/utf8.h"

namespace tolvane::openapi::json_text {

namespace {

constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMaxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinI64 = std::numeric_limits<std::int64_t>::min();

bool is_whitespace(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Bytes that end the plain run of a string: the closing quote, a backslash, and control bytes.
constexpr bool ends_string_run(unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }

// Documents are mostly indentation and string text, so both are passed over eight bytes at a time, looking at
// each byte alone only where the eight may hold the end.
constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The caller must make sure that eight bytes remain from `at`. Copying with memcpy works at any
// alignment, and the word keeps the machine's byte order.
std::uint64_t eight_bytes_at(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// The place in the text of the lowest byte of a non-zero word read by eight_bytes_at that is not zero. Only on
// a little-endian machine is the first byte in the text the lowest of the word.
constexpr bool kFirstByteLowest = std::endian::native == std::endian::little;
// The count of zero bits below the lowest set bit, divided by eight, is the byte's index: for
// 0x200000 it is 21 / 8 = 2. A zero word would give 8, so callers test for it first.
std::size_t first_nonzero_byte(std::uint64_t word) { return static_cast<std::size_t>(std::countr_zero(word)) / 8; }

// Where the run of spaces from `at` ends.
std::size_t end_of_spaces(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  // Indentation is half of a pretty-printed document: sixteen bytes are compared at once.
  while (text.size() - at >= 16) {
    // Bit k of the mask is set when the byte at at + k is a space.
    const unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), _mm_set1_epi8(' '))));
    // The set bits from bit 0 upwards are the spaces before the first other byte: a mask whose low
    // bits are 0111 gives 3.
    if (spaces != 0xFFFF) return at + static_cast<std::size_t>(std::countr_one(spaces));
    at += 16;
  }
#endif
  constexpr std::uint64_t kSpaces = kEachByte * ' ';
  while (text.size() - at >= 8) {
    // The XOR turns each space into a zero byte, so the first non-zero byte is the first that is
    // not a space.
    const std::uint64_t differs = eight_bytes_at(text, at) ^ kSpaces;
    if (differs == 0) {
      at += 8;
      continue;
    }
    if constexpr (kFirstByteLowest) return at + first_nonzero_byte(differs);
    // On a big-endian machine the lowest byte is not the first in the text, so the byte loop finds
    // the place within these eight.
    break;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// Where the run of whitespace from `at` ends.
std::size_t end_of_whitespace(std::string_view text, std::size_t at) {
  // Each round passes a run of spaces and then one tab, line feed or carriage return. Before an
  // indented line, the first round takes the line feed and the second takes the indentation.
  for (;;) {
    at = end_of_spaces(text, at);
    if (at == text.size() || !is_whitespace(static_cast<unsigned char>(text[at]))) return at;
    ++at;
  }
}

// The high bit of each byte below `n` (at most 0x80), possibly of some bytes above the lowest such byte too: a
// byte's high bit survives the subtraction only where the byte was below n and had no high bit of its own, or
// where a borrow from a lower byte reached it.
constexpr std::uint64_t bytes_below(std::uint64_t word, std::uint64_t n) {
  // With n = 0x20 the byte 0x0A becomes 0xEA and is marked, while 0xC3 is cleared by ~word. As
  // false marks lie only above a true one, the lowest mark is exact and a zero result means that
  // no byte is below n; the other marks must not be relied on.
  return (word - kEachByte * n) & ~word & kHighBits;
}

// Where the plain run of a string from `at` ends: the first byte that ends_string_run, or the end of the text.
std::size_t end_of_string_run(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: a byte ends the run when it is a quote, a backslash, or at most 0x1F (the
  // saturating subtraction leaves zero exactly there).
  while (text.size() - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
        _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(0x1F)), _mm_setzero_si128()));
    // The comparison is unsigned, so bytes of 0x80 and more, as in UTF-8 sequences, stay in the
    // run: 0x1F saturates to 0 and matches, while 0x20 leaves 1.
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
    at += 16;
  }
#endif
  while (text.size() - at >= 8) {
    const std::uint64_t word = eight_bytes_at(text, at);
    // A byte equal to c is a zero byte of word ^ c.
    const std::uint64_t ends = bytes_below(word ^ (kEachByte * '"'), 1) |
                               bytes_below(word ^ (kEachByte * '\\'), 1) | bytes_below(word, 0x20);
    if (ends != 0) {
      if constexpr (kFirstByteLowest) return at + first_nonzero_byte(ends);
      // Some byte of these eight ends the run, and the byte loop below finds which.
      break;
    }
    at += 8;
  }
  while (at < text.size() && !ends_string_run(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Bytes that open or close a string, an object or an array: all that a value passed unchecked looks at.
constexpr bool is_structural(unsigned char c) { return c == '"' || c == '{' || c == '}' || c == '[' || c == ']'; }

// Where the run of other bytes (indentation, keys' colons, commas, numbers and literals) from `at` ends.
std::size_t end_of_unstructured_run(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  // Bits of the mask mark quotes, braces and brackets; the lowest set bit is the first of them in
  // the text. The last bytes, fewer than sixteen, go through the byte loop.
  while (text.size() - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i braces =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}')));
    const __m128i brackets =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('[')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(']')));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_or_si128(braces, brackets));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
    at += 16;
  }
#endif
  while (at < text.size() && !is_structural(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Both letter cases are accepted; -1 tells the caller that the byte is no hex digit.
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each bound is compared after moving b to the other side, because a + b itself could overflow,
// which is undefined for signed integers. The sum is formed only once it is known to fit.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > kMaxI64 - b) return kMaxI64;
  if (b < 0 && a < kMinI64 - b) return kMinI64;
  return a + b;
}

}  // namespace

// The parts of a number as its text gives them; the conversion comes after the whole number is consumed.
struct JsonTextReader::NumberScan {
  // The sign is kept apart from the magnitude so that "-0" and -2^63 can both be told from their
  // digits.
  bool negative = false;
  std::uint64_t significand = 0;
  // The decimal exponent: digits dropped before the point, digits kept after it, and the written exponent.
  std::int64_t exponent = 0;
  // Neither '.', nor an exponent, nor dropped digits: an integer.
  bool integral = true;
  // The written exponent did not fit 32 bits; exponent_overflow_end is the read position just after the digit
  // that made it overflow.
  bool exponent_overflow = false;
  // Stays true when the exponent is written without a sign.
  bool exponent_positive = true;
  std::size_t exponent_overflow_end = 0;
};

// --- Looking ahead and errors ------------------------------------------------------------------------------

int JsonTextReader::peek_past_whitespace() {
  // The whitespace is consumed for good, so the cursor stands on the byte returned and an error
  // raised next points at that byte. The cast keeps bytes of 0x80 and more from coming out
  // negative.
  pos_ = end_of_whitespace(text_, pos_);
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd;
}

JsonTextKind JsonTextReader::peek_kind() {
  // The first byte alone decides: "tru" counts as a boolean and "-" as a number, and their faults
  // show when the value is read.
  int c = peek();
  switch (c) {
    case kEnd:
      return JsonTextKind::kEnd;
    case 'n':
      return JsonTextKind::kNull;
    case 't':
    case 'f':
      return JsonTextKind::kBoolean;
    case '"':
      return JsonTextKind::kString;
    case '[':
      return JsonTextKind::kArray;
    case '{':
      return JsonTextKind::kObject;
    default:
      return c == '-' || is_digit(static_cast<unsigned char>(c)) ? JsonTextKind::kNumber
                                                                 : JsonTextKind::kInvalid;
  }
}

JsonTextError JsonTextReader::error_at(JsonSyntax code, std::size_t i) const {
  return JsonTextError::syntax(code, position_of_offset(text_, i));
}

JsonTextError JsonTextReader::error_at_cursor(JsonSyntax code) const {
  return error_at(code, pos_ < text_.size() ? pos_ + 1 : text_.size());
}

JsonTextError JsonTextReader::locate(JsonTextError error) const {
  // An error that already has a position keeps it, so syntax errors pass through here unchanged.
  error.locate(position_of_offset(text_, pos_));
  return error;
}

JsonTextError JsonTextReader::type_error(std::string_view expecting) {
  // A scalar is read to its end, so that it can be described and the position lies after it; if it
  // is malformed, its syntax error is returned instead of the type error. For `true` the column is
  // 4.
  int c = peek();
  switch (c) {
    case kEnd:
      return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
    case 'n':
      ++pos_;
      if (JsonTextStatus s = parse_literal_rest("ull"); !s) return std::move(s).error();
      return locate(invalid_type_error(kUnexpectedNull, expecting));
    case 't':
      ++pos_;
      if (JsonTextStatus s = parse_literal_rest("rue"); !s) return std::move(s).error();
      return locate(invalid_type_error(describe_boolean(true), expecting));
    case 'f':
      ++pos_;
      if (JsonTextStatus s = parse_literal_rest("alse"); !s) return std::move(s).error();
      return locate(invalid_type_error(describe_boolean(false), expecting));
    case '"': {
      ++pos_;
      auto s = parse_string_body();
      if (!s) return std::move(s).error();
      // The view may lie in scratch_, so it is worded into the message before another string is
      // decoded.
      return locate(invalid_type_error(describe_string(*s), expecting));
    }
    case '[':
      // Arrays and objects are not consumed, so the position lies before the bracket: a document
      // that starts with `[` gives column 0.
      return locate(invalid_type_error(kUnexpectedSequence, expecting));
    case '{':
      return locate(invalid_type_error(kUnexpectedMap, expecting));
    default:
      if (c == '-' || is_digit(static_cast<unsigned char>(c))) {
        auto number = read_number();
        if (!number) return std::move(number).error();
        return locate(invalid_type_error(number->describe(), expecting));
      }
      return error_at_cursor(JsonSyntax::kExpectedSomeValue);
  }
}

JsonTextStatus JsonTextReader::finish() {
  // peek passes the whitespace after the value, so only other bytes count as trailing.
  if (peek() != kEnd) return error_at_cursor(JsonSyntax::kTrailingCharacters);
  return {};
}

// --- Containers ----------------------------------------------------------------------------------------------

JsonTextStatus JsonTextReader::take_level() {
  // depth_ holds the levels left and does not go below 1 here: starting from 3, two nested
  // containers are admitted and the third is refused.
  if (depth_ <= 1) return error_at_cursor(JsonSyntax::kRecursionLimitExceeded);
  --depth_;
  return {};
}

JsonTextStatus JsonTextReader::begin_object() {
  TOLVANE_INVARIANT(peek() == '{', "begin_object needs '{' next");
  // The level is taken before the brace is consumed, so a refusal points at the brace. A failed
  // begin has taken no level, so no end_object may follow it.
  if (JsonTextStatus level = take_level(); !level) return level;
  ++pos_;
  return {};
}

JsonTextResult<std::optional<std::string_view>> JsonTextReader::next_key(ContainerProgress& progress) {
  int c = peek();
  // The closing brace is left for close_object to consume, whether the object is empty or its last
  // member has been read.
  if (c == '}') return std::optional<std::string_view>();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingObject);
  // The first member needs no comma before it; from then on each key must follow one.
  if (progress.first) {
    progress.first = false;
  } else if (c == ',') {
    ++pos_;
    c = peek();
    // The comma is already passed, so the error points at the brace after it.
    if (c == '}') return error_at_cursor(JsonSyntax::kTrailingComma);
    if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  } else {
    return error_at_cursor(JsonSyntax::kExpectedObjectCommaOrEnd);
  }
  if (c != '"') return error_at_cursor(JsonSyntax::kKeyMustBeAString);
  ++pos_;
  auto key = parse_string_body();
  if (!key) return std::move(key).error();
  // The key may be a view into scratch_, which the next string with an escape overwrites; a caller
  // that needs it longer must copy it. The colon is still unread and is left to expect_colon.
  return std::optional<std::string_view>(*key);
}

JsonTextStatus JsonTextReader::expect_colon() {
  int c = peek();
  if (c == ':') {
    ++pos_;
    return {};
  }
  // An end of text between key and colon counts as an unfinished object, not as a missing colon.
  return error_at_cursor(c == kEnd ? JsonSyntax::kEofWhileParsingObject : JsonSyntax::kExpectedColon);
}

JsonTextStatus JsonTextReader::close_object() {
  switch (peek()) {
    case '}':
      ++pos_;
      return {};
    case ',':
      // Unlike close_array, this reports a trailing comma for any comma, without looking at what
      // follows it.
      return error_at_cursor(JsonSyntax::kTrailingComma);
    case kEnd:
      return error_at_cursor(JsonSyntax::kEofWhileParsingObject);
    default:
      return error_at_cursor(JsonSyntax::kTrailingCharacters);
  }
}

JsonTextStatus JsonTextReader::close_array() {
  switch (peek()) {
    case ']':
      ++pos_;
      return {};
    case ',':
      ++pos_;
      // The byte after the comma decides: `,]` is a trailing comma, while another element left
      // unread counts as trailing characters. The position is that of this byte.
      return error_at_cursor(peek() == ']' ? JsonSyntax::kTrailingComma : JsonSyntax::kTrailingCharacters);
    case kEnd:
      return error_at_cursor(JsonSyntax::kEofWhileParsingList);
    default:
      return error_at_cursor(JsonSyntax::kTrailingCharacters);
  }
}

JsonTextStatus JsonTextReader::combine_with_close(JsonTextStatus body, JsonTextStatus close) {
  // The closing attempt runs even after a failure, so that the failure's position lies after it.
  if (!body) return locate(std::move(body).error());
  // The body's error comes first; a failed close is reported only when the body succeeded.
  if (!close) return locate(std::move(close).error());
  return {};
}

JsonTextStatus JsonTextReader::end_object(JsonTextStatus members) {
  // The level taken by begin_object is returned whether or not the members succeeded, so that
  // depth_ stays balanced.
  give_level_back();
  // Closing before the errors are combined places an unlocated message after the brace: a field
  // missing from `{"a":1}` is reported at column 7.
  JsonTextStatus close = close_object();
  return combine_with_close(std::move(members), std::move(close));
}

JsonTextStatus JsonTextReader::begin_array() {
  TOLVANE_INVARIANT(peek() == '[', "begin_array needs '[' next");
  if (JsonTextStatus level = take_level(); !level) return level;
  ++pos_;
  return {};
}

JsonTextResult<bool> JsonTextReader::has_next_element(ContainerProgress& progress) {
  int c = peek();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingList);
  // The bracket stays unread for close_array.
  if (c == ']') return false;
  if (progress.first) {
    progress.first = false;
    // Whatever stands here is taken as the start of an element, so the comma in `[,1]` is refused
    // by the element's own read.
    return true;
  }
  if (c != ',') return error_at_cursor(JsonSyntax::kExpectedListCommaOrEnd);
  ++pos_;
  c = peek();
  if (c == ']') return error_at_cursor(JsonSyntax::kTrailingComma);
  // After a comma a value is due, so an end of text here is reported as a missing value rather
  // than as an unfinished list.
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  return true;
}

JsonTextStatus JsonTextReader::end_array(JsonTextStatus elements) {
  // Returned on failure as well, as in end_object.
  give_level_back();
  JsonTextStatus close = close_array();
  return combine_with_close(std::move(elements), std::move(close));
}

// --- Literals and strings -------------------------------------------------------------------------------------

JsonTextStatus JsonTextReader::parse_literal_rest(std::string_view rest) {
  for (char expected : rest) {
    if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingValue, pos_);
    // The byte is consumed before it is compared, so for `nulx` the error is at column 4, the byte
    // that differs. The byte after a full literal is not looked at; in `nullx` the next read meets
    // the x.
    char c = text_[pos_++];
    if (c != expected) return error_at(JsonSyntax::kExpectedSomeIdent, pos_);
  }
  return {};
}

// Starts just after the opening quote and ends just after the closing one. A string without
// escapes is returned as a view into the text without copying; one with escapes is put together in
// scratch_, and its view lasts until scratch_ is next changed.
JsonTextResult<std::string_view> JsonTextReader::parse_string_body() {
  std::size_t start = pos_;
  bool decoded = false;
  for (;;) {
    pos_ = end_of_string_run(text_, pos_);
    if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingString, pos_);
    char c = text_[pos_];
    if (c == '"') {
      std::string_view run = text_.substr(start, pos_ - start);
      ++pos_;
      if (!decoded) return run;
      // Adds the plain run after the last escape. For `ab\ncd` the buffer receives "ab", a line
      // feed and then "cd".
      scratch_.append(run);
      return std::string_view(scratch_);
    }
    if (c == '\\') {
      if (!decoded) {
        // Cleared only at the first escape, so that decoding a string appends to its own earlier
        // parts but not to those of an older string.
        scratch_.clear();
        decoded = true;
      }
      scratch_.append(text_.substr(start, pos_ - start));
      ++pos_;
      if (JsonTextStatus escape = parse_escape(true); !escape) return std::move(escape).error();
      // The next plain run begins after the escape, whose source bytes must not be copied.
      start = pos_;
      continue;
    }
    // Stepping over the control byte makes the position name that byte.
    ++pos_;
    return error_at(JsonSyntax::kControlCharacterWhileParsingString, pos_);
  }
}

// Checks what parse_string_body checks, except for the pairing of surrogates, and leaves scratch_
// alone, so a view into it stays valid while strings are skipped.
JsonTextStatus JsonTextReader::skip_string_body() {
  for (;;) {
    pos_ = end_of_string_run(text_, pos_);
    if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingString, pos_);
    char c = text_[pos_++];
    if (c == '"') return {};
    if (c != '\\') return error_at(JsonSyntax::kControlCharacterWhileParsingString, pos_);
    if (JsonTextStatus escape = parse_escape(false); !escape) return escape;
  }
}

JsonTextResult<std::uint16_t> JsonTextReader::parse_hex4() {
  // Too few bytes count as an end of text even if one of them is no hex digit, and the cursor
  // moves to the end for the position.
  if (text_.size() - pos_ < 4) {
    pos_ = text_.size();
    return error_at(JsonSyntax::kEofWhileParsingString, pos_);
  }
  unsigned value = 0;
  for (int k = 0; k < 4; ++k) {
    int digit = hex_value(static_cast<unsigned char>(text_[pos_++]));
    if (digit < 0) return error_at(JsonSyntax::kInvalidEscape, pos_);
    // The digits come highest first: 00e9 passes through 0, 0 and 14 to 233. Four digits cannot
    // exceed 16 bits.
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint16_t>(value);
}

// After the backslash. With decode, the character is appended to the scratch buffer and \u escapes must pair
// their surrogates; without, escapes are only checked.
JsonTextStatus JsonTextReader::parse_escape(bool decode) {
  if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingString, pos_);
  char c = text_[pos_++];
  char simple = 0;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      simple = c;
      break;
    case 'b':
      simple = '\b';
      break;
    case 'f':
      simple = '\f';
      break;
    case 'n':
      simple = '\n';
      break;
    case 'r':
      simple = '\r';
      break;
    case 't':
      simple = '\t';
      break;
    case 'u':
      break;
    default:
      return error_at(JsonSyntax::kInvalidEscape, pos_);
  }
  if (c != 'u') {
    if (decode) scratch_ += simple;
    return {};
  }
  auto first = parse_hex4();
  if (!first) return std::move(first).error();
  // Skipping stops after the four digits, so a lone surrogate passes here although decoding would
  // refuse it.
  if (!decode) return {};
  char32_t code_point = *first;
  // A low surrogate is valid only as the second half of a pair, and that half is read below.
  if (*first >= 0xDC00 && *first <= 0xDFFF) return error_at(JsonSyntax::kLoneLeadingSurrogateInHexEscape, pos_);
  if (*first >= 0xD800 && *first <= 0xDBFF) {
    for (char expected : {'\\', 'u'}) {
      if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingString, pos_);
      if (text_[pos_++] != expected) return error_at(JsonSyntax::kUnexpectedEndOfHexEscape, pos_);
    }
    auto second = parse_hex4();
    if (!second) return std::move(second).error();
    if (*second < 0xDC00 || *second > 0xDFFF) {
      return error_at(JsonSyntax::kLoneLeadingSurrogateInHexEscape, pos_);
    }
    // Each half carries ten bits: D83D gives 0x3D, shifted to 0xF400, and DE00 gives 0x200, so
    // with 0x10000 the pair is U+1F600.
    code_point = 0x10000 + ((static_cast<char32_t>(*first) - 0xD800) << 10) + (*second - 0xDC00u);
  }
  platform::append_utf8(scratch_, code_point);
  return {};
}

// --- Numbers ---------------------------------------------------------------------------------------------------

JsonTextStatus JsonTextReader::scan_number(NumberScan& scan) {
  // The caller must have seen '-' or a digit under the cursor, since the end of the text is not
  // tested before this access.
  if (text_[pos_] == '-') {
    scan.negative = true;
    ++pos_;
  }
  if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingValue, pos_);
  auto first = static_cast<unsigned char>(text_[pos_]);
  if (!is_digit(first)) return error_at_cursor(JsonSyntax::kInvalidNumber);
  ++pos_;
  if (first == '0') {
    // JSON allows no digit after a leading zero, so `01` fails at the 1. A lone zero leaves the
    // significand at 0.
    if (pos_ < text_.size() && is_digit(static_cast<unsigned char>(text_[pos_]))) {
      return error_at_cursor(JsonSyntax::kInvalidNumber);
    }
  } else {
    scan.significand = first - '0';
    while (pos_ < text_.size() && is_digit(static_cast<unsigned char>(text_[pos_]))) {
      unsigned digit = static_cast<unsigned char>(text_[pos_++]) - '0';
      // Equivalent to asking whether significand * 10 + digit exceeds 64 bits, without computing
      // it. With 1844674407370955161 gathered, a 5 still fits and gives 2^64 - 1, while a 6 does
      // not.
      if (scan.significand > (kMaxU64 - digit) / 10) {
        // Too many digits for 64 bits: the digit is dropped and the value scaled instead.
        scan.exponent = saturating_add(scan.exponent, 1);
        scan.integral = false;
      } else {
        scan.significand = scan.significand * 10 + digit;
      }
    }
  }

  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    // A point makes the number a double even when its fraction is zero, so `5.0` is not an
    // integer.
    scan.integral = false;
    bool any_digit = false;
    while (pos_ < text_.size() && is_digit(static_cast<unsigned char>(text_[pos_]))) {
      unsigned digit = static_cast<unsigned char>(text_[pos_++]) - '0';
      any_digit = true;
      // A fraction digit that does not fit is dropped without touching the exponent, because it
      // affects only the precision and not the scale.
      if (scan.significand <= (kMaxU64 - digit) / 10) {
        scan.significand = scan.significand * 10 + digit;
        // Each kept digit moves the point by one: 12.34 becomes 1234 with exponent -2.
        scan.exponent = saturating_add(scan.exponent, -1);
      }
    }
    // At least one digit must follow the point: `1.` at the end of the text is an unfinished
    // value, and `1.x` is an invalid number.
    if (!any_digit) {
      return error_at_cursor(pos_ == text_.size() ? JsonSyntax::kEofWhileParsingValue
                                                  : JsonSyntax::kInvalidNumber);
    }
  }

  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    scan.integral = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      scan.exponent_positive = text_[pos_] == '+';
      ++pos_;
    }
    if (pos_ == text_.size()) return error_at(JsonSyntax::kEofWhileParsingValue, pos_);
    if (!is_digit(static_cast<unsigned char>(text_[pos_]))) return error_at_cursor(JsonSyntax::kInvalidNumber);
    // The written exponent is gathered as a 32-bit value; beyond that the number is zero or out of range.
    std::int64_t written = 0;
    while (pos_ < text_.size() && is_digit(static_cast<unsigned char>(text_[pos_]))) {
      int digit = text_[pos_++] - '0';
      // Once the exponent has overflowed, the remaining digits are still consumed, so that the
      // cursor ends after the number.
      if (scan.exponent_overflow) continue;
      // `written` is at most 2^31 - 1 here, so the product cannot overflow its 64 bits.
      if (written * 10 + digit > std::numeric_limits<std::int32_t>::max()) {
        scan.exponent_overflow = true;
        scan.exponent_overflow_end = pos_;
        continue;
      }
      written = written * 10 + digit;
    }
    // Joins the written exponent to the count from the digits: 1.5e3 has 15 with -1 + 3 = 2, that
    // is 15 x 10^2. After an overflow the sum is incomplete, so convert_number tests
    // exponent_overflow first.
    scan.exponent = saturating_add(scan.exponent, scan.exponent_positive ? written : -written);
  }
  return {};
}

JsonTextResult<JsonNumber> JsonTextReader::convert_number(const NumberScan& scan) const {
  if (scan.exponent_overflow) {
    // A huge positive exponent is out of range only for a non-zero significand; a zero significand
    // or a huge negative exponent gives zero with the written sign.
    if (scan.significand != 0 && scan.exponent_positive) {
      return error_at(JsonSyntax::kNumberOutOfRange, scan.exponent_overflow_end);
    }
    return JsonNumber::floating(scan.negative ? -0.0 : 0.0);
  }
  if (scan.integral) {
    if (!scan.negative) return JsonNumber::unsigned_integer(scan.significand);
    // An integer has no negative zero, so "-0" becomes a double to keep its sign.
    if (scan.significand == 0) return JsonNumber::floating(-0.0);
    constexpr std::uint64_t kMinI64Magnitude = std::uint64_t{1} << 63;
    if (scan.significand <= kMinI64Magnitude) {
      // Negating in unsigned arithmetic covers 2^63 as well, which turns into the smallest
      // std::int64_t without a signed overflow.
      return JsonNumber::signed_integer(static_cast<std::int64_t>(0 - scan.significand));
    }
    // An integer below -2^63, such as -9223372036854775809, falls back to the nearest double.
    return JsonNumber::floating(-static_cast<double>(scan.significand));
  }
  std::optional<double> magnitude = decimal_to_double(scan.significand, scan.exponent);
  // The cursor already stands after the number, so the position names its last byte.
  if (!magnitude) return error_at(JsonSyntax::kNumberOutOfRange, pos_);
  return JsonNumber::floating(scan.negative ? -*magnitude : *magnitude);
}

JsonTextResult<JsonNumber> JsonTextReader::read_number() {
  TOLVANE_INVARIANT(peek_kind() == JsonTextKind::kNumber, "read_number needs a number next");
  NumberScan scan;
  if (JsonTextStatus scanned = scan_number(scan); !scanned) return std::move(scanned).error();
  return convert_number(scan);
}

// --- Scalars ----------------------------------------------------------------------------------------------------

JsonTextResult<bool> JsonTextReader::read_null() {
  // False means that another value, or the end of the text, comes next. Only whitespace has been
  // consumed then, so the caller can go on to read that value.
  if (peek() != 'n') return false;
  ++pos_;
  if (JsonTextStatus s = parse_literal_rest("ull"); !s) return std::move(s).error();
  return true;
}

// The view has the lifetime described at parse_string_body; read_string makes the copy for callers
// that keep the text.
JsonTextResult<std::string_view> JsonTextReader::read_string_view() {
  int c = peek();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  if (c != '"') return type_error(kExpectString);
  ++pos_;
  return parse_string_body();
}

JsonTextResult<std::string> JsonTextReader::read_string() {
  auto view = read_string_view();
  if (!view) return std::move(view).error();
  return std::string(*view);
}

JsonTextResult<bool> JsonTextReader::read_bool() {
  int c = peek();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  if (c == 't' || c == 'f') {
    ++pos_;
    if (JsonTextStatus s = parse_literal_rest(c == 't' ? "rue" : "alse"); !s) return std::move(s).error();
    return c == 't';
  }
  return type_error(kExpectBoolean);
}

JsonTextResult<std::uint64_t> JsonTextReader::read_u64() {
  // The end is tested apart from the other kinds so that it is reported as a missing value.
  JsonTextKind kind = peek_kind();
  if (kind == JsonTextKind::kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  if (kind != JsonTextKind::kNumber) return type_error(kExpectU64);
  auto number = read_number();
  if (!number) return std::move(number).error();
  switch (number->kind()) {
    case JsonNumber::Kind::kUnsigned:
      return number->as_unsigned();
    case JsonNumber::Kind::kSigned:
      // A negative integer is an integer with an unfit value, hence the value error. Doubles,
      // which include `5.0`, `-0` and integers beyond 64 bits, get the type error below.
      return locate(invalid_value_error(number->describe(), kExpectU64));
    case JsonNumber::Kind::kFloat:
      return locate(invalid_type_error(number->describe(), kExpectU64));
  }
  TOLVANE_UNREACHABLE("number kind");
}

JsonTextStatus JsonTextReader::read_unit() {
  int c = peek();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  if (c != 'n') return type_error(kExpectUnit);
  ++pos_;
  return parse_literal_rest("ull");
}

// --- Whole values ------------------------------------------------------------------------------------------------

JsonTextStatus JsonTextReader::skip_key_and_colon() {
  // Steps over the opening quote, which the caller must already have seen under the cursor.
  ++pos_;
  if (JsonTextStatus key = skip_string_body(); !key) return key;
  return expect_colon();
}

JsonTextStatus JsonTextReader::skip_value() {
  // Nesting is kept in skip_stack_ instead of by recursion, and no level is taken, so depth_ does
  // not limit a skipped value. For [1,{"a":2}] the stack grows to '[' and '{', then '}' and ']'
  // empty it and the value is complete.
  skip_stack_.clear();
  for (;;) {
    // A value starts here.
    int c = peek();
    switch (c) {
      case kEnd:
        return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
      case 'n':
      case 't':
      case 'f': {
        ++pos_;
        std::string_view rest = c == 'n' ? "ull" : c == 't' ? "rue" : "alse";
        if (JsonTextStatus s = parse_literal_rest(rest); !s) return s;
        break;
      }
      case '"':
        ++pos_;
        if (JsonTextStatus s = skip_string_body(); !s) return s;
        break;
      case '[':
        ++pos_;
        c = peek();
        if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingList);
        // An empty array is a finished value at once and is not pushed; otherwise the loop starts
        // over at the first element.
        if (c != ']') {
          skip_stack_.push_back('[');
          continue;
        }
        ++pos_;
        break;
      case '{':
        ++pos_;
        c = peek();
        if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingObject);
        if (c == '"') {
          if (JsonTextStatus s = skip_key_and_colon(); !s) return s;
          // The key and colon are already passed, so the loop starts over at the member's value.
          skip_stack_.push_back('{');
          continue;
        }
        if (c != '}') return error_at_cursor(JsonSyntax::kKeyMustBeAString);
        ++pos_;
        break;
      default: {
        if (c != '-' && !is_digit(static_cast<unsigned char>(c))) {
          return error_at_cursor(JsonSyntax::kExpectedSomeValue);
        }
        NumberScan scan;
        // The number's form is checked but it is not converted, so `1e999` can be skipped although
        // reading it is out of range.
        if (JsonTextStatus s = scan_number(scan); !s) return s;
        break;
      }
    }

    // A value has ended: close the containers that end here, up to the next ',' or the outermost value's end.
    for (;;) {
      // With no container open, the value that just ended was the one to skip.
      if (skip_stack_.empty()) return {};
      bool in_array = skip_stack_.back() == '[';
      c = peek();
      if (c == (in_array ? ']' : '}')) {
        ++pos_;
        skip_stack_.pop_back();
        // The closed container is itself a value that has ended, so its parent is examined next.
        continue;
      }
      if (c == kEnd) {
        return error_at_cursor(in_array ? JsonSyntax::kEofWhileParsingList : JsonSyntax::kEofWhileParsingObject);
      }
      if (c != ',') {
        return error_at_cursor(in_array ? JsonSyntax::kExpectedListCommaOrEnd
                                        : JsonSyntax::kExpectedObjectCommaOrEnd);
      }
      ++pos_;
      c = peek();
      if (c == (in_array ? ']' : '}')) return error_at_cursor(JsonSyntax::kTrailingComma);
      if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
      if (!in_array) {
        if (c != '"') return error_at_cursor(JsonSyntax::kKeyMustBeAString);
        if (JsonTextStatus s = skip_key_and_colon(); !s) return s;
      }
      // Leaves only the inner loop; the outer one goes on with the value after the comma, or after
      // the key and colon in an object.
      break;
    }
  }
}

// Finds the end of a value from quotes and brackets alone and reports no errors, so it suits text
// already known to be well formed. In other text it still stops at the end at the latest.
void JsonTextReader::pass_value() {
  const std::size_t size = text_.size();
  // Past the string whose opening quote is at `at`.
  auto past_string = [&](std::size_t at) {
    ++at;
    for (;;) {
      at = end_of_string_run(text_, at);
      if (at >= size) return size;
      if (text_[at] == '"') return at + 1;
      at += text_[at] == '\\' ? 2 : 1;
      // The step of two may pass the end, and end_of_string_run subtracts `at` from the size, so
      // `at` must not go beyond it.
      if (at >= size) return size;
    }
  };
  const int first = peek();
  if (first == kEnd) return;
  if (first == '"') {
    pos_ = past_string(pos_);
    return;
  }
  if (first != '{' && first != '[') {
    while (pos_ < size && std::string_view(",}] \t\n\r").find(text_[pos_]) == std::string_view::npos) ++pos_;
    return;
  }
  // Braces and brackets share one count and are not matched by kind. The first byte is an opening
  // one, so the count is at least 1 before anything is subtracted.
  std::size_t open = 0;
  std::size_t at = pos_;
  do {
    at = end_of_unstructured_run(text_, at);
    if (at >= size) break;
    switch (text_[at]) {
      case '"':
        // Strings are passed whole, so brackets inside them are not counted.
        at = past_string(at);
        break;
      case '{':
      case '[':
        ++open;
        ++at;
        break;
      case '}':
      case ']':
        --open;
        ++at;
        break;
      default:
        ++at;
    }
  } while (open > 0 && at < size);
  pos_ = at;
}

// Hands the value to the sink as events in text order, calling itself for elements and members.
// When a read fails, the containers begun so far get no end event, so the sink's contents are of
// use only after success.
JsonTextStatus JsonTextReader::read_value(JsonValueSink& sink) {
  int c = peek();
  switch (c) {
    case kEnd:
      return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
    case 'n':
      ++pos_;
      if (JsonTextStatus s = parse_literal_rest("ull"); !s) return s;
      sink.null_value();
      return {};
    case 't':
    case 'f':
      ++pos_;
      if (JsonTextStatus s = parse_literal_rest(c == 't' ? "rue" : "alse"); !s) return s;
      sink.boolean(c == 't');
      return {};
    case '"': {
      ++pos_;
      auto s = parse_string_body();
      if (!s) return std::move(s).error();
      // The view may lie in scratch_ and be overwritten by a later string, so a sink that keeps
      // the text must copy it.
      sink.text(*s);
      return {};
    }
    case '[':
      sink.begin_array();
      if (JsonTextStatus s = read_each_element([&] { return read_value(sink); }); !s) return s;
      sink.end_array();
      return {};
    case '{': {
      sink.begin_object();
      JsonTextStatus s = read_object([&](std::string_view key) -> JsonTextStatus {
        // The sink gets the key before the value is read, because decoding the value may overwrite
        // the key's view. The key therefore arrives even if the colon turns out to be missing.
        sink.key(key);
        if (JsonTextStatus colon = expect_colon(); !colon) return colon;
        return read_value(sink);
      });
      if (!s) return s;
      sink.end_object();
      return {};
    }
    default: {
      if (c != '-' && !is_digit(static_cast<unsigned char>(c))) {
        return error_at_cursor(JsonSyntax::kExpectedSomeValue);
      }
      auto number = read_number();
      if (!number) return std::move(number).error();
      sink.number(*number);
      return {};
    }
  }
}

// Accepts a name either as a plain string or as the single key of an object whose value is null:
// "a" and {"a":null} both give a. When name_end is given, it receives the offset just after the
// name's closing quote in either form.
JsonTextResult<std::string> JsonTextReader::read_choice_name(std::size_t* name_end) {
  int c = peek();
  if (c == '"') {
    ++pos_;
    auto name = parse_string_body();
    if (!name) return std::move(name).error();
    if (name_end != nullptr) *name_end = pos_;
    return std::string(*name);
  }
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingValue);
  if (c != '{') return error_at_cursor(JsonSyntax::kExpectedSomeValue);

  if (JsonTextStatus level = take_level(); !level) return std::move(level).error();
  ++pos_;
  c = peek();
  if (c == kEnd) return error_at_cursor(JsonSyntax::kEofWhileParsingObject);
  if (c == '}') return error_at_cursor(JsonSyntax::kExpectedSomeValue);
  if (c != '"') return error_at_cursor(JsonSyntax::kKeyMustBeAString);
  ++pos_;
  auto key = parse_string_body();
  if (!key) return std::move(key).error();
  // Copied at once, as the view may lie in scratch_, which later reads can change.
  std::string name(*key);
  if (name_end != nullptr) *name_end = pos_;
  if (JsonTextStatus colon = expect_colon(); !colon) return std::move(colon).error();
  // Any value other than null fails with the type or syntax error of read_unit.
  if (JsonTextStatus unit = read_unit(); !unit) return std::move(unit).error();
  give_level_back();
  c = peek();
  if (c == '}') {
    ++pos_;
    return name;
  }
  // Only one member is allowed, so the comma in {"a":null,"b":null} is refused.
  return error_at_cursor(c == kEnd ? JsonSyntax::kEofWhileParsingObject : JsonSyntax::kExpectedSomeValue);
}

}  // namespace tolvane::openapi::json_text
