// The text helpers that departure rules share.
#include "departures/rules/rule_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tolvane::departures {
namespace {

TEST(ReferenceTypeText, Table) {
  // One layer goes when two Optionals open the text and two brackets close it, so three layers
  // become two, not one. The fourth row ends in a single bracket and stays as it is. Separately,
  // the `dt.` prefix is spelled out as `datetime.`.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"typing.Optional[typing.Optional[dt.datetime]]", "typing.Optional[datetime.datetime]"},
      {"typing.Optional[typing.Optional[typing.Optional[int]]]", "typing.Optional[typing.Optional[int]]"},
      {"typing.Optional[typing.Optional[]]", "typing.Optional[]"},  // 34 bytes, nothing inside
      {"typing.Optional[typing.Optional[]", "typing.Optional[typing.Optional[]"},
      {"typing.List[dt.date]", "typing.List[datetime.date]"},
      {"typing.Optional[int]", "typing.Optional[int]"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(reference_type_text(text), expected) << text;
}

}  // namespace
}  // namespace tolvane::departures
