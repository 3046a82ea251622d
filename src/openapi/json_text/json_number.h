// JSON numbers as the JSON-text reader classifies them, their conversion to double, and their text in messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane::openapi::json_text {

// A number read from JSON text: a non-negative integer up to 2^64 - 1, a negative integer down to -2^63, or a
// double (every other number, "-0" included).
class JsonNumber {
 public:
  enum class Kind : std::uint8_t { kUnsigned, kSigned, kFloat };

  static JsonNumber unsigned_integer(std::uint64_t n) { return JsonNumber(Kind::kUnsigned, n, 0, 0.0); }
  static JsonNumber signed_integer(std::int64_t n) { return JsonNumber(Kind::kSigned, 0, n, 0.0); }
  static JsonNumber floating(double x) { return JsonNumber(Kind::kFloat, 0, 0, x); }

  Kind kind() const { return kind_; }
  std::uint64_t as_unsigned() const { return unsigned_; }
  std::int64_t as_signed() const { return signed_; }
  double as_float() const { return float_; }

  // How a type error words the number: "integer `5`", "integer `-3`", "floating point `1.5`".
  std::string describe() const;

 private:
  JsonNumber(Kind kind, std::uint64_t u, std::int64_t s, double f)
      : kind_(kind), unsigned_(u), signed_(s), float_(f) {}

  Kind kind_;
  std::uint64_t unsigned_;
  std::int64_t signed_;
  double float_;
};

// The magnitude significand x 10^exponent, computed as the significand converted to double and then multiplied
// or divided by the doubles nearest to 1e0 .. 1e308 (dividing by 1e308 first while the exponent is below -308).
// This is not correctly rounded, and is kept so on purpose: documents must read to the same bits as before.
// Empty when the magnitude lies beyond the largest finite double.
std::optional<double> decimal_to_double(std::uint64_t significand, std::int64_t exponent);

// The shortest decimal text that reads back as x: plain notation with at least one fractional digit
// (100.0, 0.00001) when the first significant digit's decimal exponent lies in -5..15, else scientific
// with a signed exponent (1e+16, 1.8446744073709552e+19, 1e-7). Negative zero is "-0.0".
std::string float_text(double x);

}  // namespace tolvane::openapi::json_text
