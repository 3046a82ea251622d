// Word lists and foldings of operation ids and tags.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "naming/name_words.h"

namespace tolvane::naming {
namespace {

TEST(NameWords, SplitNameWords) {
  struct Case {
    std::string_view input;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"userProfile", {"user", "profile"}},
      {"getURL", {"geturl"}},  // two capitals in a row: not a plain camel-case name
      {"user-profile_api", {"user", "profile", "api"}},
      {"UserProfile", {"userprofile"}},  // starts with a capital
      {"user2Profile", {"user2profile"}},  // a digit: not a plain camel-case name
      {"users_list", {"users", "list"}},
      {"", {}},
      {"--", {}},
      {"a\u00e9b", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_name_words(c.input), c.words) << c.input;
}

TEST(NameWords, DropUnderscoresBesideDigits) {
  EXPECT_EQ(drop_underscores_beside_digits("v2_api"), "v2api");
  EXPECT_EQ(drop_underscores_beside_digits("version_2"), "version2");
  EXPECT_EQ(drop_underscores_beside_digits("api_v2"), "api_v2");
  EXPECT_EQ(drop_underscores_beside_digits("1__2"), "12");  // neighbours are those of the input
  EXPECT_EQ(drop_underscores_beside_digits("a___b"), "a___b");
  EXPECT_EQ(drop_underscores_beside_digits("_"), "_");
  EXPECT_EQ(drop_underscore_beside_digit("page_2_items"), "page2items");
}

TEST(NameWords, AlnumFoldAndWords) {
  EXPECT_EQ(alnum_fold("User-Profile_2"), "userprofile2");
  EXPECT_EQ(alnum_fold("\u00e9!"), "");
  EXPECT_EQ(alnum_words("Pet Store.v2"), (std::vector<std::string>{"pet", "store", "v2"}));
  EXPECT_EQ(alnum_words("__a__"), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace tolvane::naming
