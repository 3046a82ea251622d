// Conversion of decimal parts to double with a table of powers of ten, and the message text of doubles.
#include "openapi/json_text/json_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tolvane::openapi::json_text {

namespace {

// The doubles nearest to 10^0 .. 10^308, written as literals so that each is correctly rounded.
constexpr std::array<double, 309> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
    1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
    1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39,
    1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49,
    1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59,
    1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68, 1e69,
    1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79,
    1e80, 1e81, 1e82, 1e83, 1e84, 1e85, 1e86, 1e87, 1e88, 1e89,
    1e90, 1e91, 1e92, 1e93, 1e94, 1e95, 1e96, 1e97, 1e98, 1e99,
    1e100, 1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107, 1e108, 1e109,
    1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118, 1e119,
    1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129,
    1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139,
    1e140, 1e141, 1e142, 1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149,
    1e150, 1e151, 1e152, 1e153, 1e154, 1e155, 1e156, 1e157, 1e158, 1e159,
    1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167, 1e168, 1e169,
    1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178, 1e179,
    1e180, 1e181, 1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189,
    1e190, 1e191, 1e192, 1e193, 1e194, 1e195, 1e196, 1e197, 1e198, 1e199,
    1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207, 1e208, 1e209,
    1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218, 1e219,
    1e220, 1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228, 1e229,
    1e230, 1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237, 1e238, 1e239,
    1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246, 1e247, 1e248, 1e249,
    1e250, 1e251, 1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259,
    1e260, 1e261, 1e262, 1e263, 1e264, 1e265, 1e266, 1e267, 1e268, 1e269,
    1e270, 1e271, 1e272, 1e273, 1e274, 1e275, 1e276, 1e277, 1e278, 1e279,
    1e280, 1e281, 1e282, 1e283, 1e284, 1e285, 1e286, 1e287, 1e288, 1e289,
    1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296, 1e297, 1e298, 1e299,
    1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308,
};

std::string integer_text(std::uint64_t magnitude, bool negative) {
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

std::string JsonNumber::describe() const {
  switch (kind_) {
    case Kind::kUnsigned:
      return "integer `" + integer_text(unsigned_, false) + "`";
    case Kind::kSigned:
      return "integer `" + std::to_string(signed_) + "`";
    case Kind::kFloat:
      return "floating point `" + float_text(float_) + "`";
  }
  // Reached only if kind_ holds none of the enumerators.
  return {};
}

std::optional<double> decimal_to_double(std::uint64_t significand, std::int64_t exponent) {
  // Above 2^53 this conversion may already round, before the scaling below rounds once more.
  double f = static_cast<double>(significand);
  for (;;) {
    // The negation is done in unsigned arithmetic, because the smallest std::int64_t has no
    // positive counterpart.
    std::uint64_t magnitude = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                           : static_cast<std::uint64_t>(exponent);
    if (magnitude < kPowersOfTen.size()) {
      if (exponent >= 0) {
        f *= kPowersOfTen[magnitude];
        // The significand converts to a finite double, so infinity here can only mean that the
        // product overflowed.
        if (std::isinf(f)) return std::nullopt;
      } else {
        // A quotient too small for a double ends as a subnormal or zero and is not an error. For
        // 15 and -1 this gives 15 / 10 = 1.5.
        f /= kPowersOfTen[magnitude];
      }
      return f;
    }
    // Zero stays zero whatever the exponent, so this test has to come before the overflow return:
    // 0 with exponent 400 gives 0, not an empty result.
    if (f == 0.0) return f;
    // A non-zero significand is at least 1, so with an exponent of 309 or more the value exceeds
    // every finite double. Later rounds do not get here, since adding 308 to an exponent of -309
    // or less leaves it negative.
    if (exponent >= 0) return std::nullopt;
    // Each round shrinks f by 1e308, so a non-zero f reaches zero or the table within three rounds.
    f /= 1e308;
    // Keeps f x 10^exponent the same after the division. For 123 and -320, f becomes 1.23e-306 and
    // the exponent -12, and the next round divides by 1e12 to reach 1.23e-318.
    exponent += 308;
  }
}

std::string float_text(double x) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest digits that read back as x, which fit well
  // within the buffer.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  // Infinities and NaN come out as words without an exponent, so they are returned before the
  // parsing below.
  if (ec != std::errc() || !std::isfinite(x)) return std::string(scientific);

  // scientific is [-]d[.ddd]e(+|-)dd: take the digits and the decimal exponent of the first one.
  std::string out;
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  // atoi takes the sign and leading zeros along: "+16" gives 16 and "-07" gives -7.
  int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      auto integral = static_cast<std::size_t>(exponent) + 1;
      // All digits lie before the point, so zeros fill the gap: 100 has digits "1" and exponent 2,
      // thus three integral places, two added zeros and ".0". Zero has digit "0" and exponent 0
      // and becomes "0.0".
      if (digits.size() <= integral) {
        out += digits;
        out.append(integral - digits.size(), '0');
        out += ".0";
      } else {
        // The point falls inside the digits: "1234" with exponent 1 has two integral places and
        // gives 12.34.
        out += digits.substr(0, integral);
        out += '.';
        out += digits.substr(integral);
      }
    } else {
      out += "0.";
      // The first digit stands at place -exponent after the point, so one zero fewer precedes it:
      // exponent -5 writes four zeros, as in 0.00001.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits.front();
  // A single digit gets no point, so the text is 1e-7 and not 1.0e-7.
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += exponent < 0 ? "e-" : "e+";
  // Writing the exponent from the integer drops the zero with which to_chars pads it to two
  // digits.
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

}  // namespace tolvane::openapi::json_text
