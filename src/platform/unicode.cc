// ICU-backed Unicode properties; the rest of the program asks these questions only here.
#include "platform/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>

namespace tolvane::platform {
namespace {

// Answers questions about code points and maps their case, keeping no state between calls. The
// white space, letter, number and grapheme-extend tests and the single-character case maps settle
// ASCII by range first and ask ICU for the rest; printability, category and name go straight to
// ICU. Whole-string case mapping applies the single-character maps one by one, and normalisation
// works on whole texts.
UChar32 u(char32_t c) { return static_cast<UChar32>(c); }

// Case-maps one code point through ICU's string API, which applies the full (SpecialCasing) mappings.
// The root locale keeps the mapping context-free of language tailoring.
template <typename Fn>
std::u32string map_full(char32_t c, Fn fn) {
  UChar src[2];
  int32_t src_len = 0;
  UBool err = false;
  // A code point above U+FFFF takes two units, hence the size of src. Values above U+10FFFF have
  // no UTF-16 form and set err, so they come back unchanged.
  U16_APPEND(src, src_len, 2, u(c), err);
  if (err) return std::u32string(1, c);
  // Sixteen units are ample, as the full mapping of one code point gives at most three code
  // points.
  UChar dst[16];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = fn(dst, 16, src, src_len, "", &status);
  if (U_FAILURE(status)) return std::u32string(1, c);
  std::u32string out;
  for (int32_t i = 0; i < n;) {
    UChar32 cp;
    U16_NEXT(dst, i, n, cp);
    out.push_back(static_cast<char32_t>(cp));
  }
  return out;
}

// Names are mostly ASCII and these questions are asked for every character of every name: ASCII is answered here
// with ICU's answers (unicode_test checks all 128), everything else goes to ICU.
bool is_ascii(char32_t c) { return c < 0x80; }
bool is_ascii_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool is_ascii_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

bool is_white_space(char32_t c) {
  if (is_ascii(c)) return c == U' ' || (c >= U'\t' && c <= U'\r');
  return u_hasBinaryProperty(u(c), UCHAR_WHITE_SPACE);
}
bool is_alphabetic(char32_t c) {
  if (is_ascii(c)) return is_ascii_upper(c) || is_ascii_lower(c);
  return u_hasBinaryProperty(u(c), UCHAR_ALPHABETIC);
}
bool is_numeric_nd_nl_no(char32_t c) {
  if (is_ascii(c)) return is_ascii_digit(c);
  // The category decides, not the numeric value: U+00BD (one half) is No and counts, while U+4E00,
  // the ideograph for one, is Lo and does not.
  const int8_t t = u_charType(u(c));
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric_nd_nl_no(c); }
bool is_grapheme_extend(char32_t c) {
  if (is_ascii(c)) return false;
  return u_hasBinaryProperty(u(c), UCHAR_GRAPHEME_EXTEND);
}

bool is_printable(char32_t c) {
  if (c > 0x10FFFF) return false;
  switch (u_charType(u(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    case U_SPACE_SEPARATOR:
      // Only the ordinary space is shown as itself; other spaces are escaped.
      return c == U' ';
    default:
      return true;
  }
}

std::string_view general_category(char32_t c) {
  // Indexed by ICU's category value, so the order must follow UCharCategory: 0 is "Cn", 1 is "Lu",
  // 9 is "Nd".
  static constexpr std::array<std::string_view, U_CHAR_CATEGORY_COUNT> kNames = {
      "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
      "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
  const int8_t t = u_charType(u(c));
  return kNames[static_cast<std::size_t>(t)];
}

std::string character_name(char32_t c) {
  char name[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(u(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
  // A name that exactly fills the buffer is only a warning to ICU, not a failure, so the length is
  // tested as well; length zero means no name.
  if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof name)) return {};
  return std::string(name, static_cast<std::size_t>(length));
}

std::u32string lower_full(char32_t c) {
  if (is_ascii(c)) return std::u32string(1, is_ascii_upper(c) ? c + (U'a' - U'A') : c);
  return map_full(c, u_strToLower);
}
std::u32string upper_full(char32_t c) {
  if (is_ascii(c)) return std::u32string(1, is_ascii_lower(c) ? c - (U'a' - U'A') : c);
  // One character may become several: U+00DF gives "SS".
  return map_full(c, u_strToUpper);
}

std::u32string to_lower_full(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  // Each character is mapped without its neighbours, so a capital sigma gives U+03C3 even at the
  // end of a word, where mapping the whole string at once would give the final form U+03C2.
  for (char32_t c : text) out += lower_full(c);
  return out;
}

std::u32string to_upper_full(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) out += upper_full(c);
  return out;
}

std::string nfkc(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Compatibility forms are folded too: the ligature U+FB01 becomes the two letters "fi".
  const icu::UnicodeString normal = normalizer->normalize(text, status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  normal.toUTF8String(out);
  return out;
}

}  // namespace tolvane::platform
