// UTF-8 helpers; ill-formed input is handled by the maximal-subpart rule of the Unicode Standard.
#include "platform/utf8.h"

#include <cstdint>
#include <cstring>

namespace tolvane::platform {
namespace {

// Checks, repairs, decodes and encodes UTF-8. The reading functions rest on one classifier, which
// judges the sequence at a position and returns a signed length: positive to accept it, negative
// for that many bad bytes. Validation stops at the first negative result, whereas the lossy copy
// and the decoder put U+FFFD there and go on. Encoding appends one code point at a time.
constexpr char32_t kReplacement = 0xFFFD;

// Returns the length of a well-formed sequence at i (>0), or the negated length of the
// maximal ill-formed subpart (<0, at least 1 byte).
long classify(std::string_view s, std::size_t i, char32_t* out) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c0 = b(i);
  const std::size_t n = s.size();
  if (c0 < 0x80) {
    *out = c0;
    return 1;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    need = 1;
    cp = c0 & 0x1F;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    need = 2;
    cp = c0 & 0x0F;
    // Tighter bounds for the second byte: after E0, anything below A0 would be overlong; after ED,
    // anything above 9F would be a surrogate.
    if (c0 == 0xE0) lo = 0xA0;
    if (c0 == 0xED) hi = 0x9F;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    need = 3;
    cp = c0 & 0x07;
    // F0 needs 90 or more to rule out overlong forms, and F4 at most 8F to stay within U+10FFFF.
    if (c0 == 0xF0) lo = 0x90;
    if (c0 == 0xF4) hi = 0x8F;
  } else {
    return -1;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= n) return -static_cast<long>(k);
    const unsigned char c = b(i + k);
    const unsigned char l = k == 1 ? lo : 0x80;
    const unsigned char h = k == 1 ? hi : 0xBF;
    // The offending byte is left out of the count so that it can start the next sequence: E2 41
    // gives -1, and 41 is then read as "A".
    if (c < l || c > h) return -static_cast<long>(k);
    cp = (cp << 6) | (c & 0x3F);
  }
  *out = cp;
  return static_cast<long>(need + 1);
}

}  // namespace

std::optional<Utf8Error> validate_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Generated text is nearly all ASCII: runs of eight ASCII bytes are passed over in one step.
    while (i + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    // The skip can land exactly on the end, where classify must not be called.
    if (i >= bytes.size()) break;
    char32_t cp;
    const long r = classify(bytes, i, &cp);
    if (r < 0) {
      const auto k = static_cast<std::size_t>(-r);
      const auto lead = static_cast<unsigned char>(bytes[i]);
      // Such a byte is wrong whatever follows, so it gets a length even at the very end. Otherwise
      // "a" E2 82 gives valid_up_to 1 and no length, but with "x" after it an error_len of 2.
      const bool bad_lead = lead < 0xC2 || lead > 0xF4;
      Utf8Error e;
      e.valid_up_to = i;
      // A sequence cut short by the end of the text has no error length.
      if (bad_lead || i + k < bytes.size()) e.error_len = k;
      return e;
    }
    i += static_cast<std::size_t>(r);
  }
  return std::nullopt;
}

bool is_valid_utf8(std::string_view bytes) { return !validate_utf8(bytes).has_value(); }

std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  char32_t cp;
  const long r = classify(text, i, &cp);
  return r > 0 ? static_cast<std::size_t>(r) : 0;
}

// The ranges pick the shortest form: U+20AC falls in the third and gives E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encode_utf8(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (char32_t cp : code_points) append_utf8(out, cp);
  return out;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp;
    const long r = classify(bytes, i, &cp);
    if (r > 0) {
      out.append(bytes.substr(i, static_cast<std::size_t>(r)));
      i += static_cast<std::size_t>(r);
    } else {
      append_utf8(out, kReplacement);
      i += static_cast<std::size_t>(-r);
    }
  }
  return out;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  // Enough for any input, as each code point uses up at least one byte.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp;
    const long r = classify(text, i, &cp);
    if (r > 0) {
      out.push_back(cp);
      i += static_cast<std::size_t>(r);
    } else {
      out.push_back(kReplacement);
      i += static_cast<std::size_t>(-r);
    }
  }
  return out;
}

}  // namespace tolvane::platform
