// Status keys and error class names.
#include "naming/status_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::naming {
namespace {

// Checks two lookups in turn: a response key's text to an optional 16-bit status, then a status to
// an optional error class name. Parsing skips leading white space and a plus sign, then takes
// digits up to the first other character.
TEST(StatusCodes, KeysAndClassNames) {
  struct Case {
    std::string key;
    std::optional<std::uint16_t> status;
  };
  // 65535 is the largest value the 16-bit result holds; 65536 gives no status instead of wrapping
  // to 0.
  const std::vector<Case> cases = {{"404", 404},  {" 404", 404}, {"404 Not Found", 404}, {"4XX", 4},
                                   {"2XX", 2},    {"+201", 201}, {"0404", 404},          {"default", std::nullopt},
                                   {"", std::nullopt}, {"-404", std::nullopt}, {"+", std::nullopt},
                                   {"65535", 65535}, {"65536", std::nullopt}, {"\u00a0 7", 7}};
  for (const Case& c : cases) EXPECT_EQ(parse_status_code(c.key), c.status) << c.key;
  EXPECT_EQ(status_error_class_name(404), "NotFoundError");
  EXPECT_EQ(status_error_class_name(500), "InternalServerError");
  EXPECT_EQ(status_error_class_name(428), "PreconditionError");
  EXPECT_EQ(status_error_class_name(499), "ClientClosedRequestError");
  EXPECT_EQ(status_error_class_name(498), "InvalidTokenError");
  // The key "4XX" parses to 4 above, so looking up its parsed value finds no class name.
  for (const std::uint16_t none : {419, 420, 427, 430, 432, 450, 452, 497, 399, 512, 520, 200, 4}) {
    EXPECT_EQ(status_error_class_name(none), std::nullopt) << none;
  }
}

}  // namespace
}  // namespace tolvane::naming
