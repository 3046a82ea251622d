// Natural and prefix-grouped orders, and the stable sorts of parameters, imports and entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "naming/ordering.h"

namespace tolvane::naming {
namespace {

// Checks the comparison functions for names and the sorts built on them. The comparisons are
// tested first, as a table and for symmetry, then the lookup of placeholders in a path, then the
// sorts that order elements by path position, property order, computed key or name index. The
// final tests turn to the general stable sort, which must match the standard one on consistent
// orders and must still keep every element when the comparison contradicts itself.
constexpr auto kLess = std::strong_ordering::less;
constexpr auto kEqual = std::strong_ordering::equal;
constexpr auto kGreater = std::strong_ordering::greater;

// Both comparison functions share a signature, so one table serves them through a function
// pointer. The name is carried as text because a pointer would say nothing in a failure message.
struct CompareCase {
  const char* comparison;
  std::strong_ordering (*compare)(std::string_view, std::string_view);
  std::string_view a;
  std::string_view b;
  std::strong_ordering expected;
};

// Natural order compares digit runs by value, even runs too long for 64 bits, and on equal values
// the shorter run comes first: "a1b" precedes "a01c" before "b" and "c" are looked at. The
// prefix-grouped order puts "user_id" ahead of both "user" and "username", and ignores case at
// first, so "abc" precedes "ABD" although its bytes are larger.
const CompareCase kCompareCases[] = {
    {"compare_natural", &compare_natural, "a2", "a10", kLess},
    {"compare_natural", &compare_natural, "item 2", "item 10", kLess},
    {"compare_natural", &compare_natural, "a007", "a7", kGreater},  // same value, longer run
    {"compare_natural", &compare_natural, "a1b", "a01c", kLess},    // decided by the run length
    {"compare_natural", &compare_natural, "0", "00", kLess},
    {"compare_natural", &compare_natural, "r1.10", "r1.9", kGreater},
    {"compare_natural", &compare_natural, "B", "a", kLess},
    {"compare_natural", &compare_natural, "", "a", kLess},
    {"compare_natural", &compare_natural, "", "", kEqual},
    {"compare_natural", &compare_natural, "x10y", "x10y", kEqual},
    {"compare_natural", &compare_natural, "a", "a1", kLess},
    {"compare_natural", &compare_natural, "\xc3\xa9", "z", kGreater},  // bytes are unsigned
    {"compare_natural", &compare_natural, "v99999999999999999999999", "v100000000000000000000000", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "user_id", "username", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "user", "user_id", kGreater},
    {"compare_prefix_grouped", &compare_prefix_grouped, "ab_x", "abc", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "Alpha", "alpha", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "abc", "ABD", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "zeta", "Beta", kGreater},
    // Names with the same first segment order as if no prefix were shared, and a name equals itself.
    {"compare_prefix_grouped", &compare_prefix_grouped, "a_x", "a_y", kLess},
    {"compare_prefix_grouped", &compare_prefix_grouped, "a_y", "a_x", kGreater},
    {"compare_prefix_grouped", &compare_prefix_grouped, "a_x", "a_x", kEqual},
};

TEST(Ordering, Comparisons) {
  for (const CompareCase& c : kCompareCases)
    EXPECT_EQ(c.compare(c.a, c.b), c.expected) << c.comparison << "(\"" << c.a << "\", \"" << c.b << "\")";
}

TEST(Ordering, NaturalOrderIsAntisymmetric) {
  const std::vector<std::string> texts = {"", "0", "00", "01", "1", "a", "a0", "a00", "a1", "a01", "a1b",
                                          "a01c", "B", "b", "item 2", "item 10", "9", "10", "x_1", "x-1"};
  // The loops visit each pair in both directions and each text with itself, so the one-way check
  // below also covers the mirrored case.
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      const auto ab = compare_natural(a, b);
      const auto ba = compare_natural(b, a);
      EXPECT_EQ(ab == kLess, ba == kGreater) << a << " / " << b;
      EXPECT_EQ(ab == kEqual, a == b) << a << " / " << b;  // distinct texts never compare equal
    }
}

TEST(Ordering, PathPlaceholderPosition) {
  // The position is that of the opening brace: "/users/" takes 7 bytes, "{user_id}" 9 and
  // "/posts/" 7, which makes 23.
  EXPECT_EQ(path_placeholder_position("/users/{user_id}/posts/{post_id}", "post_id"), 23u);
  // The closing brace is part of the match, so a name that is only the start of a placeholder is
  // not found.
  EXPECT_EQ(path_placeholder_position("/users/{user_id}", "user"), std::nullopt);
  EXPECT_EQ(path_placeholder_position("{a}{a}", "a"), 0u);
}

// Read once, the path gives every name the position a search for "{name}" gives, braces in the name or not.
TEST(Ordering, PathPlaceholderPositionsAgreeWithTheSearch) {
  // Nested, stray and unclosed braces are where reading once and searching could part ways. In
  // "/{{a}}" the name "a" is found at 2, but the name "{a" at 1, because its search text is
  // "{{a}".
  const std::vector<std::string> paths = {"/users/{user_id}/posts/{post_id}", "{a}{a}", "/{{a}}", "/{a}b}/{a}",
                                          "{}", "/x/{a", "}{a}{", "/{a{b}}/{b}", "{a}}{b}", ""};
  const std::vector<std::string> names = {"a", "b", "user_id", "post_id", "", "{a", "a}", "a}b", "a{b", "{a}"};
  for (const std::string& path : paths) {
    // The path is read once here and then answers for all the names, while the function it is
    // compared with searches the path anew for each name.
    const PathPlaceholderPositions positions(path);
    for (const std::string& name : names)
      EXPECT_EQ(positions(name), path_placeholder_position(path, name)) << path << " / " << name;
  }
}

struct PathParameter {
  std::string name;
};

std::vector<std::string> names_of(const std::vector<PathParameter>& parameters) {
  std::vector<std::string> names;
  for (const auto& p : parameters) names.push_back(p.name);
  return names;
}

TEST(Ordering, SortByPathPosition) {
  std::vector<PathParameter> parameters = {{"post_id"}, {"user_id"}, {"version"}};
  sort_by_path_position(parameters, "/users/{user_id}/posts/{post_id}");
  // "version" has no placeholder and so comes before the placed names; "user_id" at 7 then
  // precedes "post_id" at 23.
  EXPECT_EQ(names_of(parameters), (std::vector<std::string>{"version", "user_id", "post_id"}));

  // Parameters without a placeholder, and equal positions, order by name bytes.
  std::vector<PathParameter> absent = {{"b"}, {"B"}, {"ab"}, {"a"}, {"x"}};
  sort_by_path_position(absent, "/{x}");
  // "x" is the only name with a position and goes last. The rest compare by bytes, so the capital
  // "B" precedes "a".
  EXPECT_EQ(names_of(absent), (std::vector<std::string>{"B", "a", "ab", "b", "x"}));
}

struct SignatureParameter {
  std::string name;
  std::string annotation;
};

struct BodyProperty {
  std::string wire_name;
  std::string python_name;
  std::uint64_t order_a = 0;
};

TEST(Ordering, SortByPropertyOrder) {
  const std::vector<SignatureParameter> original = {{"c", "int"}, {"extra", "str"}, {"a", "int"}, {"b", "int"}};
  std::vector<SignatureParameter> parameters = original;
  // With no properties to match, the parameters must keep the order they had.
  sort_by_property_order(parameters, std::vector<BodyProperty>{});
  ASSERT_EQ(parameters.size(), original.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) EXPECT_EQ(parameters[i].name, original[i].name);

  const std::vector<BodyProperty> properties = {
      {"A", "a", 2}, {"B", "b", 0}, {"C", "c", 1}, {"A2", "a", 0}};  // the first match counts
  // Parameters are matched by python_name and ordered by order_a: b has 0, c has 1 and a has 2
  // from its first entry, not 0 from the later one. "extra" matches nothing and goes last.
  sort_by_property_order(parameters, properties);
  std::vector<std::string> names;
  for (const auto& p : parameters) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a", "extra"}));
}

// The key is computed per element; equal keys keep their order (here the unlisted ones, keyed 0, first).
TEST(Ordering, StableSortByKey) {
  const std::vector<BodyProperty> reference = {{"x", "x"}, {"y", "y"}, {"x", "x2"}};
  const std::vector<BodyProperty> shown = {{"y", "y"}, {"u", "u"}, {"x", "x"}, {"t", "t"}};
  // The pointers refer to elements of shown, so that vector must outlive the sort and must not be
  // resized.
  std::vector<const BodyProperty*> properties;
  for (const auto& p : shown) properties.push_back(&p);
  stable_sort_by_key(properties, [&reference](const BodyProperty* property) {
    // The search stops at the first matching wire_name, so x gets 1 and y gets 2, and the second x
    // entry is never reached. Adding 1 keeps 0 free for properties that are not listed.
    for (std::size_t i = 0; i < reference.size(); ++i)
      if (reference[i].wire_name == property->wire_name) return i + 1;
    // The explicit type is required: a lambda without a declared return type must return the same
    // type from each return statement, and i + 1 is a std::size_t.
    return std::size_t{0};
  });
  std::vector<std::string> names;
  for (const auto* p : properties) names.push_back(p->wire_name);
  EXPECT_EQ(names, (std::vector<std::string>{"u", "t", "x", "y"}));
}

TEST(Ordering, SortByNameIndex) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"z", "1"}, {"b", "2"}, {"y", "3"}, {"a", "4"}, {"b", "5"}};
  const std::vector<std::string> names = {"a", "b"};
  sort_by_name_index(entries, names);
  // Entries follow the index of their name, so a comes before both b entries, which keep their
  // order 2, 5. Unlisted names go last, and z stays ahead of y because they are not sorted among
  // themselves.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "4"}, {"b", "2"}, {"b", "5"}, {"z", "1"}, {"y", "3"}};
  EXPECT_EQ(entries, expected);
}

TEST(Ordering, SortNaturalWithTiebreak) {
  std::vector<std::pair<std::string_view, std::optional<std::string_view>>> pairs = {
      {"typing", std::nullopt}, {"json", "_json"},       {"mod10", std::nullopt},
      {"json", std::nullopt},   {"mod9", std::nullopt},  {"json", "_a"}};
  sort_natural_with_tiebreak(pairs);
  // Names are in natural order, so "mod9" precedes "mod10". Equal names are settled by the second
  // part, where an absent value precedes any text and "_a" precedes "_json".
  const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> expected = {
      {"json", std::nullopt}, {"json", "_a"},          {"json", "_json"},
      {"mod9", std::nullopt}, {"mod10", std::nullopt}, {"typing", std::nullopt}};
  EXPECT_EQ(pairs, expected);
}

TEST(Ordering, UnlistedFirst) {
  const std::set<std::string> aliases = {"Alias10", "Alias9"};
  std::vector<std::string> names = {"Alias10", "Model2", "Alias9", "Model10", "Model1"};
  stable_sort_by(names,
                 [&](const auto& a, const auto& b) { return compare_unlisted_first_natural(aliases, a, b) < 0; });
  // Names missing from the set come first, and natural order applies within each group, which puts
  // "Model2" before "Model10" and "Alias9" before "Alias10".
  EXPECT_EQ(names, (std::vector<std::string>{"Model1", "Model2", "Model10", "Alias9", "Alias10"}));
  // With an empty set both names are unlisted, and natural order alone decides.
  EXPECT_EQ(compare_unlisted_first_natural(std::set<std::string>{}, "b", "a"), kGreater);
}

// Elements carry their original index so stability can be checked against the standard sort.
TEST(Ordering, StableSortAgreesWithStandardStableSortOnConsistentOrders) {
  // The fixed seed makes a failing sequence come back on the next run.
  std::mt19937 random(12345);
  for (std::size_t size : {0u, 1u, 2u, 19u, 20u, 21u, 40u, 41u, 100u, 257u}) {
    std::vector<std::pair<int, std::size_t>> items;
    // Only seven keys are possible, so the larger inputs are full of ties. The comparison ignores
    // the index, yet the final equality includes it, so two tied elements that swapped places
    // would be noticed.
    for (std::size_t i = 0; i < size; ++i) items.emplace_back(static_cast<int>(random() % 7), i);
    auto expected = items;
    const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(expected.begin(), expected.end(), by_key);
    stable_sort_by(items, by_key);
    EXPECT_EQ(items, expected) << size;
  }
}

TEST(Ordering, StableSortSurvivesContradictoryComparisons) {
  // The prefix-grouped order is not transitive on these names ("X!" < "x_1" < "x" < "X!").
  std::vector<std::string> base = {"x_1", "x", "X!", "x_2", "Xa", "x-", "X_1", "x1"};
  std::vector<std::string> names;
  // Eight copies of eight names give 64 elements, with many equal names among the contradictory
  // ones.
  for (int round = 0; round < 8; ++round) names.insert(names.end(), base.begin(), base.end());
  auto sorted = names;
  // The standard sorts require a consistent order and have undefined behaviour without one, so
  // this comparison may only be given to stable_sort_by.
  stable_sort_by(sorted, [](const auto& a, const auto& b) { return compare_prefix_grouped(a, b) < 0; });
  // No particular order can be expected from such a comparison. Both lists are therefore brought
  // into plain string order, where they match exactly when they hold the same names equally often.
  std::sort(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, names);  // a permutation: nothing lost or duplicated

  std::vector<int> coin(64);
  for (int i = 0; i < 64; ++i) coin[static_cast<std::size_t>(i)] = i;
  std::mt19937 random(7);
  // The answer does not depend on the elements at all, so the same pair may be judged differently
  // each time it is compared. As above, only the survival of all 64 numbers is checked.
  stable_sort_by(coin, [&](int, int) { return random() % 2 == 0; });
  std::sort(coin.begin(), coin.end());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(coin[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace tolvane::naming
