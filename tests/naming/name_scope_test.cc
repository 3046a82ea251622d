// Fresh names made apart from the names of one scope, by the "_" rule and the "_N" rule.
#include "naming/name_scope.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace tolvane::naming {
namespace {

// Checks the two ways of making a fresh name, adding "_" until the name is free or adding the
// first free number from 2 up. A candidate is refused if the scope holds it or if the caller's own
// predicate claims it, and the name handed out is reserved at once. The second test shows that
// nothing but the reserved name itself is taken.
TEST(NameScope, FreshNamesPassEveryTakenNameAndAreTakenThemselves) {
  struct Case {
    const char* name;
    std::set<std::string, std::less<>> reserved;
    const char* also_taken;  // one more name the caller's own rule takes, "" for none
    const char* underscored;
    const char* numbered;
  };
  const Case cases[] = {
      {"list", {}, "", "list_", "list_2"},
      {"list", {"list", "list_", "list_2"}, "", "list__", "list_3"},
      {"list", {"list__", "list_3"}, "list_", "list___", "list_2"},
      {"list", {"list_2", "list_4"}, "list_3", "list_", "list_5"},
      {"", {}, "", "_", "_2"},
  };
  for (const Case& c : cases) {
    // An empty also_taken refuses nothing, since both rules add a suffix and so never propose an
    // empty name.
    const auto also = [&](std::string_view fresh) { return fresh == c.also_taken; };
    NameScope underscores(c.reserved);
    const std::string underscored = underscores.underscored(c.name, also);
    EXPECT_EQ(underscored, c.underscored) << c.name;
    EXPECT_TRUE(underscores.taken(underscored));
    EXPECT_EQ(underscores.underscored(c.name, also), underscored + "_") << c.name;
    // A new scope is needed because the first one now also holds the names made by the underscore
    // rule.
    NameScope numbers(c.reserved);
    const std::string numbered = numbers.numbered(c.name, also);
    EXPECT_EQ(numbered, c.numbered) << c.name;
    EXPECT_TRUE(numbers.taken(numbered));
    EXPECT_NE(numbers.numbered(c.name, also), numbered) << c.name;
  }
}

TEST(NameScope, ReservedNamesAreTakenAndNothingElse) {
  NameScope scope;
  EXPECT_FALSE(scope.taken("a"));
  scope.reserve("a");
  EXPECT_TRUE(scope.taken("a"));
  EXPECT_FALSE(scope.taken("a_"));
  EXPECT_EQ(scope.underscored("a"), "a_");
  EXPECT_EQ(scope.numbered("a"), "a_2");
}

}  // namespace
}  // namespace tolvane::naming
