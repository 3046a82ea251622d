// Enum values against the string constraints of narrowing schemas.
#include "ir/types/value_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

using testing::schema;

// By name, so that a failing case shows which verdict it got.
std::string verdict(std::string_view value, std::string_view first, std::string_view second = "{}",
                    std::string_view third = "{}") {
  switch (value_fits_schemas(schema(first), schema(second), schema(third), value)) {
    case ValueVerdict::Fails: return "Fails";
    case ValueVerdict::Fits: return "Fits";
    case ValueVerdict::Undecided: return "Undecided";
  }
  return "outside the enumeration";
}

TEST(ValueFitsSchemas, EachConstraintOfEachSchema) {
  struct Case {
    const char* value;
    const char* schema;
    const char* verdict;
  };
  const Case cases[] = {
      // Lengths count characters: héllo has five characters in six bytes.
      {"héllo", "{maxLength: 5}", "Fits"},
      {"héllo", "{maxLength: 4}", "Fails"},
      {"ab", "{minLength: 3}", "Fails"},
      // A pattern is searched for, not matched whole; look-ahead and back-references work.
      {"abc", "{pattern: '^a'}", "Fits"},
      {"abc", "{pattern: b}", "Fits"},
      {"abc", "{pattern: '^b'}", "Fails"},
      {"abcabc", "{pattern: '^(abc)\\1$'}", "Fits"},
      {"ab", "{pattern: 'a(?=b)'}", "Fits"},
      {"ab", "{pattern: '(?<=a)b'}", "Fits"},
      {"é", "{pattern: '^\\w$'}", "Fits"},
      // A pattern that does not compile cannot be judged.
      {"abc", "{pattern: '(a'}", "Undecided"},
      // An empty enum fails every value; a const of another kind too.
      {"a", "{enum: []}", "Fails"},
      {"a", "{enum: [1, a]}", "Fits"},
      {"5", "{const: 5}", "Fails"},
      {"a", "{const: a}", "Fits"},
      // not: true excludes everything, false nothing; a string not-schema excludes what it admits.
      {"a", "{not: true}", "Fails"},
      {"a", "{not: false}", "Fits"},
      {"a", "{not: {enum: [a]}}", "Fails"},
      {"b", "{not: {enum: [a]}}", "Fits"},
      {"a", "{not: {type: integer}}", "Fits"},
      {"a", "{not: {type: string, minLength: 2.5}}", "Undecided"},
      {"a", "{not: {type: integer, pattern: 5}}", "Undecided"},
      {"a", "{not: {format: email}}", "Undecided"},
      {"a", "{not: [1]}", "Undecided"},
      // A format or an unjudgeable keyword makes the schema undecided before anything else.
      {"a", "{format: uuid, enum: []}", "Undecided"},
      {"a", "{if: {}, enum: []}", "Undecided"},
  };
  for (const Case& c : cases) EXPECT_EQ(verdict(c.value, c.schema), c.verdict) << c.value << " " << c.schema;
}

TEST(ValueFitsSchemas, TheFirstSchemaThatDecidesEndsTheWalk) {
  EXPECT_EQ(verdict("a", "{}", "{}", "{enum: [b]}"), "Fails");
  EXPECT_EQ(verdict("a", "{enum: [b]}", "{format: x}"), "Fails");
  EXPECT_EQ(verdict("a", "{format: x}", "{enum: [b]}"), "Undecided");
  EXPECT_EQ(verdict("a", "{enum: [a]}", "{pattern: a}", "{maxLength: 1}"), "Fits");
}

TEST(ValueFitsSchemas, APathologicalPatternIsUndecidedWithinBoundedTime) {
  const std::string value = std::string(40, 'a') + "b";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(verdict(value, "{pattern: '(a+)+$'}"), "Undecided");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // A short value of the same shape is searched to the end.
  EXPECT_EQ(verdict("aaab", "{pattern: '(a+)+$'}"), "Fails");
}

}  // namespace
}  // namespace tolvane::ir
