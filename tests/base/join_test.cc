/*
 * Compares the joined text for zero to three parts: three give "a, b and c", with no comma before
 * `and`, and an empty part still counts.
 */
#include "base/join.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::base {
namespace {

TEST(JoinListedTest, ListsPartsWithAndBeforeTheLast) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, ""}, {{"a"}, "a"}, {{"a", "b"}, "a and b"}, {{"a", "b", "c"}, "a, b and c"}, {{"", "b"}, " and b"}};
  for (const auto& [parts, expected] : cases) EXPECT_EQ(join_listed(parts), expected);
}

}  // namespace
}  // namespace tolvane::base
