// Tests of the insertion-ordered map: order, replacement in place, removal, lookup and equality.
#include "json/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::json {
namespace {

using Map = OrderedMap<std::string, int>;

// Writes the entries in iteration order, with a space after each one, so a single string
// comparison checks order, keys and values together.
std::string keys(const Map& map) {
  std::string out;
  for (const auto& [key, value] : map) out += key + "=" + std::to_string(value) + " ";
  return out;
}

TEST(OrderedMap, KeepsFirstInsertionPlaceAndReplacesValues) {
  // Run the same story below and above the size where the hash index starts.
  for (int extra : {0, 40}) {
    SCOPED_TRACE(extra);
    Map map;
    // The fillers go in first, so "b", "a" and "c" land at positions extra, extra + 1 and extra +
    // 2.
    for (int i = 0; i < extra; ++i) map.insert_or_assign("x" + std::to_string(i), i);
    EXPECT_TRUE(map.insert_or_assign("b", 1).second);
    EXPECT_TRUE(map.insert_or_assign(std::string("a"), 2).second);
    // The returned flag is true for a new key and false for a replaced value. The entry for "b"
    // keeps its place.
    EXPECT_FALSE(map.insert_or_assign(std::string_view("b"), 3).second);
    map["c"] = 4;
    // The index operator gives a reference to the stored value, so 2 becomes 12 in place.
    map["a"] += 10;
    ASSERT_EQ(map.size(), static_cast<std::size_t>(extra) + 3);
    EXPECT_EQ(map.entry(static_cast<std::size_t>(extra)).first, "b");
    EXPECT_EQ(*map.get("b"), 3);
    EXPECT_EQ(*map.get(std::string_view("a")), 12);
    EXPECT_EQ(map.get("zz"), nullptr);
    EXPECT_TRUE(map.contains("c"));
    EXPECT_EQ(map.find("c")->second, 4);
    EXPECT_EQ(map.find("nope"), map.end());
    for (int i = 0; i < extra; ++i) EXPECT_EQ(*map.get("x" + std::to_string(i)), i);

    EXPECT_TRUE(map.erase("b"));
    EXPECT_FALSE(map.erase("b"));
    EXPECT_EQ(map.get("b"), nullptr);
    EXPECT_EQ(*map.get("c"), 4);
    // With "b" gone the map ends in "a", "c", which puts "a" second from the end.
    EXPECT_EQ(map.entry(map.size() - 2).first, "a");
    map.insert_or_assign("b", 5);  // a removed key comes back at the end
    EXPECT_EQ(map.entry(map.size() - 1).first, "b");
    // Removes every filler at once and returns how many went, 0 or 40. The entries behind them
    // move to the front, and the lookup of "c" below must still find its value at the new
    // position.
    EXPECT_EQ(map.erase_if([](const std::string& key, int) { return key[0] == 'x'; }),
              static_cast<std::size_t>(extra));
    EXPECT_EQ(keys(map), "a=12 c=4 b=5 ");
    EXPECT_EQ(*map.get("c"), 4);
  }
}

TEST(OrderedMap, EqualityIgnoresOrder) {
  Map a{{"x", 1}, {"y", 2}};
  Map b{{"y", 2}, {"x", 1}};
  Map c{{"x", 1}, {"y", 3}};
  Map d{{"x", 1}};
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
  // Compared from both sides: d is contained in a, so a check that only looks up the left map's
  // entries in the right one would call them equal.
  EXPECT_NE(d, a);
  Map big1;
  Map big2;
  for (int i = 0; i < 100; ++i) {
    big1.insert_or_assign(std::to_string(i), i);
    big2.insert_or_assign(std::to_string(99 - i), 99 - i);
  }
  EXPECT_EQ(big1, big2);
  // Size and keys stay the same, so only comparing the values can tell the maps apart.
  big2.insert_or_assign("50", 0);
  EXPECT_NE(big1, big2);
}

TEST(OrderedMap, InitializerListRepeatedKeyReplacesInFirstPlace) {
  Map map{{"a", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(keys(map), "a=3 b=2 ");
  map.clear();
  EXPECT_TRUE(map.empty());
}

}  // namespace
}  // namespace tolvane::json
