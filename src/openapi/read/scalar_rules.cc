// Scalar typing of the YAML reader.
#include "openapi/read/scalar_rules.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/utf8.h"

namespace tolvane::openapi {
namespace {

// Decides which type a YAML scalar has and converts its text. type_scalar is the entry for values
// of any kind: a recognised tag forces one reading, which fails rather than falling back, while an
// untagged plain scalar is tried as null, boolean, integer and float before it stays text. The
// parsers keep no state and return an empty optional when the text does not fit, which is what
// lets type_scalar chain them.
constexpr std::string_view kYamlTagPrefix = "tag:yaml.org,2002:";

// Folds only A to Z, independent of locale; other bytes must match exactly.
bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

int digit_value(char c, int base) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return -1;
  // A digit too large for the base is refused like a non-digit: '9' in base 8 gives -1, 'f' in
  // base 16 gives 15.
  return v < base ? v : -1;
}

}  // namespace

TagKind classify_tag(std::string_view tag) {
  if (tag.empty()) return TagKind::None;
  std::string_view word;
  if (tag.substr(0, kYamlTagPrefix.size()) == kYamlTagPrefix) {
    word = tag.substr(kYamlTagPrefix.size());
    // Accepts the long prefix followed by a local-style word, so the prefix plus "!int" still
    // names int.
    if (!word.empty() && word.front() == '!') word.remove_prefix(1);
  } else if (tag.substr(0, 2) == "!!") {
    // Must be tested before the single "!": otherwise "!!int" would leave "!int", which matches no
    // word.
    word = tag.substr(2);
  } else if (tag.front() == '!') {
    word = tag.substr(1);
  } else {
    return TagKind::None;
  }
  // A lone "!" ends up here; type_scalar then keeps the scalar as text.
  if (word.empty()) return TagKind::NonSpecific;
  if (word == "int") return TagKind::Int;
  if (word == "float") return TagKind::Float;
  if (word == "bool") return TagKind::Bool;
  if (word == "null") return TagKind::Null;
  if (word == "seq") return TagKind::Seq;
  if (word == "map") return TagKind::Map;
  if (word == "str") return TagKind::Str;
  if (word == "binary") return TagKind::Binary;
  if (word == "timestamp" || word == "time") return TagKind::Timestamp;
  if (word == "degrees" || word == "radians") return TagKind::Angle;
  // An unknown word counts as no tag, so the scalar is typed by its own text.
  return TagKind::None;
}

bool is_null_form(std::string_view text) {
  // No trimming here, unlike the parsers below: " null" with its space is not a null form.
  return text.empty() || text == "~" || ascii_iequal(text, "null");
}

bool is_strict_null_form(std::string_view text) {
  return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

std::optional<bool> parse_strict_bool(std::string_view text) {
  text = trim(text);
  if (ascii_iequal(text, "true")) return true;
  if (ascii_iequal(text, "false")) return false;
  return std::nullopt;
}

std::optional<ParsedInteger> parse_integer(std::string_view text) {
  text = trim(text);
  ParsedInteger out;
  // The sign comes off before the base prefix, so "-0x10" is read as -16.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // "0x1F" selects base 16 and leaves "1F", giving 31. A lone "0" is too short for a prefix and
  // stays decimal.
  if (text.size() >= 2 && text[0] == '0') {
    char p = text[1];
    if (p == 'x' || p == 'X') base = 16;
    else if (p == 'o' || p == 'O') base = 8;
    else if (p == 'b' || p == 'B') base = 2;
    if (base != 10) text.remove_prefix(2);
  }
  // Catches empty text as well as a bare sign or a bare prefix such as "0x".
  if (text.empty()) return std::nullopt;
  if (base == 10 && text[0] == '0' && text.size() > 1) return std::nullopt;  // no legacy octal
  // Accumulate the magnitude; "_" only between two digits.
  std::uint64_t magnitude = 0;
  bool previous_digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '_') {
      // "1_000" gives 1000, while "_1", "1_" and "1__0" are refused.
      if (!previous_digit || i + 1 == text.size() || digit_value(text[i + 1], base) < 0) return std::nullopt;
      previous_digit = false;
      continue;
    }
    int d = digit_value(c, base);
    if (d < 0) return std::nullopt;
    if (__builtin_mul_overflow(magnitude, static_cast<std::uint64_t>(base), &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(d), &magnitude))
      return std::nullopt;  // beyond u64, and so beyond i64 too
    previous_digit = true;
  }
  if (!out.negative) {
    out.magnitude = magnitude;
    return out;
  }
  // The lowest i64 has magnitude 2^63, one more than the highest positive value. It is returned as
  // a constant because 2^63 does not fit the signed type and so cannot be cast and negated.
  constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
  if (magnitude > kMinMagnitude) return std::nullopt;
  out.value = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
  return out;
}

std::optional<double> parse_float(std::string_view text) {
  text = trim(text);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (ascii_iequal(text, ".inf") || ascii_iequal(text, "+.inf")) return kInf;
  if (ascii_iequal(text, "-.inf")) return -kInf;
  if (ascii_iequal(text, ".nan") || ascii_iequal(text, "+.nan") || ascii_iequal(text, "-.nan"))
    return std::numeric_limits<double>::quiet_NaN();
  // Decimal form: [sign] (digits [. digits*] | . digits) [e [sign] digits]
  std::size_t i = 0;
  bool negative = false;
  // The sign is kept only for the overflow case below; the normal conversion reads "-" from the
  // text itself.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t int_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t int_digits = i - int_start;
  std::size_t frac_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::size_t frac_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    frac_digits = i - frac_start;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
  // This also stops "inf" and "nan", which from_chars would accept.
  if (int_digits == 0 && frac_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exp_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == exp_start) return std::nullopt;
  }
  // The scan must reach the end, so "1.5x" is refused instead of being read as 1.5.
  if (i != text.size()) return std::nullopt;

  // from_chars takes a leading "-" but not a "+". front() is valid because empty text was refused
  // above.
  std::string_view number = text.substr(text.front() == '+' ? 1 : 0);
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc()) return value;
  if (ec != std::errc::result_out_of_range) return std::nullopt;
  // Out of range: overflow or underflow. strtod tells which (the program keeps the "C" locale).
  std::string copy(number);
  errno = 0;
  double approx = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(approx)) {
    // "1e400" becomes infinity, while ".5e400" is no float and, if plain and untagged, stays text.
    if (int_digits == 0) return std::nullopt;  // only a form that begins with a digit overflows to infinity
    return negative ? -kInf : kInf;
  }
  return approx;  // underflow: zero or a subnormal, with its sign
}

bool is_non_finite(double value) { return !std::isfinite(value); }

std::string canonical_non_finite(double value) {
  // NaN must be tested first: it compares false with zero and would otherwise come out as ".inf".
  if (std::isnan(value)) return ".nan";
  return value < 0 ? "-.inf" : ".inf";
}

std::optional<std::string> decode_base64(std::string_view text) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  int padding = 0;
  std::size_t symbols = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') continue;
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') {
      // Padding counts as a symbol, so "TWE=" satisfies the multiple-of-four test at the end and
      // "TWE" does not.
      ++padding;
      ++symbols;
      if (padding > 2) return std::nullopt;
      continue;
    } else {
      return std::nullopt;
    }
    if (padding) return std::nullopt;  // data after padding
    ++symbols;
    // Each symbol adds six bits, and a byte leaves once eight are waiting. In "TWE=", T (19) and W
    // (22) make 1238; shifted right by 4 that is 77, 'M'. Adding E (4) leaves ten bits, whose top
    // eight are 97, 'a'. Older bits above the byte are masked off.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  if (symbols % 4 != 0) return std::nullopt;
  if (padding && bits == 0) return std::nullopt;
  return out;
}

bool is_plain_word(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  // These letters begin null, true and false; the other special forms begin with a sign, a digit,
  // "." or "~". A new form starting with another letter must be added here, or type_scalar's
  // shortcut would return it as text.
  const bool starts_form = first == 'n' || first == 'N' || first == 't' || first == 'T' || first == 'f' || first == 'F';
  return letter && !starts_form;
}

ScalarTyping type_scalar(std::string_view tag, bool plain, std::string_view text) {
  using Kind = TypedScalar::Kind;
  // One of the helpers below fills either `value` or `error` and moves `result` out, so a call
  // must return at once with what its helper gives.
  ScalarTyping result;
  auto fail = [&](std::string_view message) {
    result.error = std::string(message);
    return std::move(result);  // the lambdas reach `result` by reference: move, not copy
  };
  auto text_value = [&](std::string value) {
    TypedScalar s;
    s.kind = Kind::Text;
    s.text = std::move(value);
    result.value = std::move(s);
    return std::move(result);
  };
  auto null_value = [&] {
    // A default TypedScalar already has kind Null.
    result.value = TypedScalar{};
    return std::move(result);
  };
  auto integer_value = [&](const ParsedInteger& n) {
    TypedScalar s;
    if (n.negative) {
      s.kind = Kind::Signed;
      s.signed_value = n.value;
    } else {
      s.kind = Kind::Unsigned;
      s.unsigned_value = n.magnitude;
    }
    result.value = s;
    return std::move(result);
  };
  auto float_value = [&](double d) {
    TypedScalar s;
    s.kind = Kind::Float;
    s.float_value = d;
    result.value = s;
    return std::move(result);
  };
  auto bool_value = [&](bool b) {
    TypedScalar s;
    s.kind = Kind::Bool;
    s.boolean = b;
    result.value = s;
    return std::move(result);
  };

  // The tag is judged before quoting, so a quoted "5" tagged as int is still the integer 5.
  switch (classify_tag(tag)) {
    case TagKind::Int: {
      if (auto n = parse_integer(text)) return integer_value(*n);
      // The message follows the sign: "-5x" reports an invalid i64, "5x" an invalid u64.
      return fail(trim(text).substr(0, 1) == "-" ? scalar_messages::kInvalidI64 : scalar_messages::kInvalidU64);
    }
    case TagKind::Float:
      if (auto d = parse_float(text)) return float_value(*d);
      return fail(scalar_messages::kInvalidFloat);
    case TagKind::Bool:
      if (auto b = parse_strict_bool(text)) return bool_value(*b);
      return fail(scalar_messages::kInvalidBool);
    case TagKind::Null:
      // The text is ignored: whatever is tagged null reads as null.
      return null_value();
    case TagKind::Seq:
    case TagKind::Map:
      return fail(scalar_messages::kTaggedScalarNotString);
    case TagKind::Binary: {
      auto bytes = decode_base64(text);
      if (!bytes) return fail(scalar_messages::kInvalidBase64);
      // The decoded bytes are carried as text, so they must be valid UTF-8.
      if (!platform::is_valid_utf8(*bytes)) return fail(scalar_messages::kBinaryNotUtf8);
      return text_value(std::move(*bytes));
    }
    case TagKind::Str:
    case TagKind::NonSpecific:
      // Forced to text even where the content looks like another form, such as 42, null or nothing
      // at all.
      return text_value(std::string(text));
    case TagKind::Timestamp:
    case TagKind::Angle:
      // These tags allow only an unquoted null form here; other content is an error, not text.
      if (plain && is_null_form(text)) return null_value();
      return fail(scalar_messages::kTaggedScalarNotString);
    case TagKind::None:
      break;
  }
  // Quoted scalars are text whatever they contain. The plain-word test is only a shortcut, since
  // such words would fail each attempt below and end as text too.
  if (!plain || is_plain_word(text)) return text_value(std::string(text));
  if (is_null_form(text)) return null_value();
  if (auto b = parse_strict_bool(text)) return bool_value(*b);
  // Must come before the float attempt, which would also accept "12" and turn it into a double.
  if (auto n = parse_integer(text)) return integer_value(*n);
  // Decimal numbers the integer rule refuses can still land here: 18446744073709551616, one past
  // u64, becomes the double 2^64, and "007" becomes 7.0.
  if (auto d = parse_float(text)) return float_value(*d);
  return text_value(std::string(text));
}

}  // namespace tolvane::openapi
