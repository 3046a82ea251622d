// How the YAML reader types a scalar: tags, null forms, strict booleans, the integer and float rules, !!binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::openapi {

// What a scalar's tag names. Tags that name no kind (and the merge, value and include tags) count as None.
enum class TagKind { None, NonSpecific, Int, Float, Bool, Null, Seq, Map, Str, Binary, Timestamp, Angle };

TagKind classify_tag(std::string_view tag);

// Null forms of a plain scalar: "", "~" and null in any ASCII letter case (lenient), or only null, Null and
// NULL (strict: the form a required text refuses).
bool is_null_form(std::string_view text);
bool is_strict_null_form(std::string_view text);

// "true" or "false" in any ASCII letter case, white space around ignored.
std::optional<bool> parse_strict_bool(std::string_view text);

// The integer rule: optional sign, decimal without a leading zero, or 0x/0o/0b digits, single "_" between
// digits. Without "-" the value must fit u64; with "-" it must fit i64.
struct ParsedInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;  // the value when not negative
  std::int64_t value = 0;       // the value when negative
};
std::optional<ParsedInteger> parse_integer(std::string_view text);

// The float rule: .inf/.nan spellings, the decimal form when finite, or infinity for a decimal form that
// begins with a digit (after the sign) and overflows the double range.
std::optional<double> parse_float(std::string_view text);

// ".inf", "-.inf" or ".nan".
std::string canonical_non_finite(double value);
// True for an infinity or a NaN (out of line, so that readers need not include <cmath>).
bool is_non_finite(double value);

// Standard base64 with white space (space, tab, line feed, carriage return, form feed) ignored.
std::optional<std::string> decode_base64(std::string_view text);

// A scalar typed as the YAML reader types it for a value of any kind (a JSON value, buffered content,
// a schema node of any shape).
struct TypedScalar {
  enum class Kind { Null, Bool, Unsigned, Signed, Float, Text };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
  std::string text;
};

struct ScalarTyping {
  std::optional<TypedScalar> value;
  std::string error;  // set when value is empty
};

// `plain` is false for quoted and block scalars.
ScalarTyping type_scalar(std::string_view tag, bool plain, std::string_view text);

// Whether a plain untagged scalar is a text without trying the other forms: most plain scalars are words, and one
// that begins with a letter that starts no null, boolean or number form is a text.
bool is_plain_word(std::string_view text);

namespace scalar_messages {
inline constexpr std::string_view kInvalidU64 = "invalid u64";
inline constexpr std::string_view kInvalidI64 = "invalid i64";
inline constexpr std::string_view kInvalidFloat = "invalid floating point";
inline constexpr std::string_view kInvalidBool = "invalid boolean (strict mode expects true/false)";
inline constexpr std::string_view kTaggedScalarNotString = "cannot deserialize tagged scalar into string";
inline constexpr std::string_view kInvalidBase64 = "invalid !!binary base64";
inline constexpr std::string_view kBinaryNotUtf8 =
    "!!binary scalar is not valid UTF-8 text (its bytes can be read only where bytes are accepted)";
}  // namespace scalar_messages

}  // namespace tolvane::openapi
