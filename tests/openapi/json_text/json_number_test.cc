// JSON numbers: classification, the table-of-powers conversion to exact bits, and the text of doubles.
#include "openapi/json_text/json_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "openapi/json_text/json_text_reader.h"

namespace tolvane::openapi::json_text {
namespace {

// Pins how number text becomes an unsigned integer, a signed integer or a double, and how doubles
// are written back as text. read_one runs a reader over a whole text and flattens the kind and
// value, or the error, into one string, so that successes and failures share one table. Doubles
// are compared by their bits, because == treats 0.0 and -0.0 as equal. The later tests call the
// conversion, the text form and the descriptions directly, without a reader.
std::uint64_t bits_of(double x) {
  std::uint64_t bits;
  // Copying the bytes is the defined way to see a double's representation; reading it through a
  // cast pointer would break the aliasing rules.
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Inverse of bits_of, for naming a double by its exact bits where a decimal literal would leave
// the intended neighbour unclear.
double from_bits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Reads one number from text: "u:N", "i:N", "f:0xBITS", or the error's text.
std::string read_one(const std::string& text) {
  JsonTextReader reader(text);
  auto number = reader.read_number();
  if (!number) return number.error().text();
  // The number must be the whole text. "1.5.5" reads as 1.5 and only fails here, on the second
  // point, as trailing characters at column 4.
  if (JsonTextStatus end = reader.finish(); !end) return end.error().text();
  // The longest text is "f:0x" with 16 hex digits and the terminator, 21 bytes.
  char buffer[32];
  switch (number->kind()) {
    case JsonNumber::Kind::kUnsigned:
      return "u:" + std::to_string(number->as_unsigned());
    case JsonNumber::Kind::kSigned:
      return "i:" + std::to_string(number->as_signed());
    case JsonNumber::Kind::kFloat:
      // The cast matches %llX, since std::uint64_t may be unsigned long on some platforms.
      std::snprintf(buffer, sizeof buffer, "f:0x%016llX", static_cast<unsigned long long>(bits_of(number->as_float())));
      return buffer;
  }
  // Reached only if the kind is none of the three above; it keeps a return on every path.
  return "?";
}

TEST(JsonNumber, ClassificationAndExactBits) {
  struct Case {
    std::string text;
    std::string outcome;
  };
  // "-0" is a double because no integer kind can hold its sign. A zero significand wins over any
  // exponent, so "0e99999999999" is zero, while "1e2147483647" is out of range, reported at its
  // last byte, column 12.
  const Case cases[] = {
      {"0", "u:0"},
      {"7", "u:7"},
      {"18446744073709551615", "u:18446744073709551615"},
      {"-1", "i:-1"},
      {"-9223372036854775808", "i:-9223372036854775808"},
      // Beyond the integer ranges a number is a double, never out of range.
      {"18446744073709551616", "f:0x43F0000000000000"},   // 2^64
      {"-9223372036854775809", "f:0xC3E0000000000000"},   // -2^63
      {"-18446744073709551615", "f:0xC3F0000000000000"},  // -2^64 after rounding
      {"-0", "f:0x8000000000000000"},
      {"0.0", "f:0x0000000000000000"},
      {"-0.0", "f:0x8000000000000000"},
      {"1.0", "f:0x3FF0000000000000"},
      {"1E2", "f:0x4059000000000000"},
      {"0.1", "f:0x3FB999999999999A"},
      {"3.141592653589793", "f:0x400921FB54442D18"},
      {"1e23", "f:0x44B52D02C7E14AF6"},
      // Two roundings (significand to double, then one multiplication or division) instead of one: these
      // differ from the correctly rounded values 0x39BE6C71FE61A3EF and 0x40B3E2A2911DB0D3.
      {"1.5e-30", "f:0x39BE6C71FE61A3F0"},
      {"50906350267941188e-13", "f:0x40B3E2A2911DB0D2"},
      {"2.2250738585072011e-308", "f:0x0010000000000000"},
      // Below 1e-308 the value is divided by 1e308 first.
      {"4.9e-324", "f:0x0000000000000001"},
      {"1e-400", "f:0x0000000000000000"},
      {"-1e-400", "f:0x8000000000000000"},
      {"1.7976931348623157e308", "f:0x7FEFFFFFFFFFFFFF"},
      // Digits beyond 64 bits: dropped before the point (scaling the value), ignored after it.
      {"123456789012345678901234567890", "f:0x45F8EE90FF6C373E"},
      {"18446744073709551615.5", "f:0x43F0000000000000"},
      {"1.00000000000000000000000000001", "f:0x3FF0000000000000"},
      {"0e999999", "f:0x0000000000000000"},
      {"0e99999999999", "f:0x0000000000000000"},
      {"-0e99999999999", "f:0x8000000000000000"},
      {"1e-99999999999", "f:0x0000000000000000"},
      {"1e-2147483647", "f:0x0000000000000000"},
      {"1e2147483647", "number out of range at line 1 column 12"},
      {"1e309", "number out of range at line 1 column 5"},
      {"-2e308", "number out of range at line 1 column 6"},
      {"1.8e308", "number out of range at line 1 column 7"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"1.5.5", "trailing characters at line 1 column 4"},
      {"00", "invalid number at line 1 column 2"},
      {"-01", "invalid number at line 1 column 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_one(c.text), c.outcome) << c.text;
}

TEST(JsonNumber, ConversionIsNotCorrectlyRounded) {
  // The two roundings named above really differ from the correctly rounded reading.
  EXPECT_NE(bits_of(*decimal_to_double(15, -31)), bits_of(std::strtod("1.5e-30", nullptr)));
  // The arguments are a significand and a power of ten: 1.5e-30 is passed as 15 and -31.
  EXPECT_EQ(bits_of(*decimal_to_double(15, -31)), 0x39BE6C71FE61A3F0u);
  EXPECT_EQ(*decimal_to_double(0, 400), 0.0);
  // The largest double is about 1.8e308, so 1e309 has no finite value and the result is empty
  // rather than infinity.
  EXPECT_FALSE(decimal_to_double(1, 309).has_value());
  EXPECT_FALSE(decimal_to_double(1, INT64_MAX).has_value());
  // The exponents at both ends of the 64-bit range must still give an answer: too large is empty,
  // too small is zero, since even a significand near 1.8e19 cannot lift such a value to the
  // smallest double.
  EXPECT_EQ(*decimal_to_double(UINT64_MAX, INT64_MIN), 0.0);
}

TEST(JsonNumber, FloatText) {
  struct Case {
    double value;
    std::string text;
  };
  // Whole values keep a ".0", so that the text reads back as a double: "1.0" is a float to the
  // reader, "1" an unsigned integer. Plain digits are used from 0.00001 up to 1e15 here, while
  // 1e-6 and 1e16 take an exponent, written with a plus sign when positive.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {1.5, "1.5"},
      {-3.25, "-3.25"},
      {100.0, "100.0"},
      {3.1, "3.1"},
      {0.1, "0.1"},
      {0.00001, "0.00001"},
      {0.000012, "0.000012"},
      {1e-6, "1e-6"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {123.456, "123.456"},
      {1e15, "1000000000000000.0"},
      {1.5e15, "1500000000000000.0"},
      {123456789012345.6, "123456789012345.6"},
      {1e16, "1e+16"},
      {1.8446744073709552e19, "1.8446744073709552e+19"},
      {-1.8446744073709552e19, "-1.8446744073709552e+19"},
      {1e300, "1e+300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {from_bits(0x39BE6C71FE61A3F0u), "1.5000000000000001e-30"},
  };
  // Comparing text rather than values also tells -0.0 from 0.0.
  for (const Case& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(JsonNumber, DescribesForTypeErrors) {
  // The two integers are the ends of their ranges; one step further out, the reader yields a
  // double, which is described as floating point.
  EXPECT_EQ(JsonNumber::unsigned_integer(18446744073709551615u).describe(), "integer `18446744073709551615`");
  EXPECT_EQ(JsonNumber::signed_integer(INT64_MIN).describe(), "integer `-9223372036854775808`");
  EXPECT_EQ(JsonNumber::floating(3.0).describe(), "floating point `3.0`");
}

}  // namespace
}  // namespace tolvane::openapi::json_text
