// JSON-text errors: positions from byte offsets, message texts and the lists of named choices.
#include "openapi/json_text/json_text_error.h"

#include <gtest/gtest.h>

#include <array>

namespace tolvane::openapi::json_text {
namespace {

// Checks how an error gets its text: a byte offset is turned into a line and column, factory
// functions build the message, and the position is appended once it is known. Lines count from 1,
// while a column is the number of bytes passed since the last line feed. Syntax errors are created
// with their position; the duplicate-field error starts without one and receives it through
// locate.
TEST(JsonTextError, PositionOfOffset) {
  struct Case {
    std::string_view text;
    std::size_t offset;
    TextPosition position;
  };
  // The column is the offset less the start of its line: in "ab\ncd" the second line starts at 3,
  // so offset 4 gives column 1.
  const Case cases[] = {
      {"", 0, {1, 0}},
      {"abc", 1, {1, 1}},
      {"abc", 3, {1, 3}},
      {"ab\ncd", 3, {2, 0}},  // just past a line feed: column 0 of the next line
      {"ab\ncd", 4, {2, 1}},
      {"a\r\nb", 2, {1, 2}},  // a carriage return is an ordinary byte
      {"\n\n\nx", 4, {4, 1}},
      {"ab", 9, {1, 2}},  // clamped to the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(position_of_offset(c.text, c.offset), c.position) << c.text << " @" << c.offset;
  }
}

TEST(JsonTextError, TextCarriesThePositionOnceLocated) {
  JsonTextError error = duplicate_field_error("title");
  EXPECT_FALSE(error.has_position());
  EXPECT_EQ(error.text(), "duplicate field `title`");
  error.locate({12, 5});
  error.locate({1, 1});  // the first position stays
  EXPECT_EQ(error.text(), "duplicate field `title` at line 12 column 5");
  // Locating an error adds only a position; a syntax code comes from the syntax factory.
  EXPECT_FALSE(error.syntax_code().has_value());

  JsonTextError syntax = JsonTextError::syntax(JsonSyntax::kExpectedObjectCommaOrEnd, {12, 5});
  EXPECT_EQ(syntax.text(), "expected `,` or `}` at line 12 column 5");
  EXPECT_EQ(syntax.syntax_code(), JsonSyntax::kExpectedObjectCommaOrEnd);
}

TEST(JsonTextError, ReaderMessages) {
  // None of these errors has been located, so text() gives the bare message without a line and
  // column.
  EXPECT_EQ(invalid_type_error("null", "struct Info").text(), "invalid type: null, expected struct Info");
  EXPECT_EQ(invalid_value_error("integer `-1`", "u64").text(), "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(invalid_length_error(1, "struct GlobalHeaderExtension with 2 elements").text(),
            "invalid length 1, expected struct GlobalHeaderExtension with 2 elements");
  EXPECT_EQ(missing_field_error("header").text(), "missing field `header`");
  EXPECT_EQ(untagged_mismatch_error("BasePath").text(), "data did not match any variant of untagged enum BasePath");

  constexpr std::array<std::string_view, 1> one = {"sse"};
  constexpr std::array<std::string_view, 2> two = {"sse", "json"};
  constexpr std::array<std::string_view, 3> three = {"a", "b", "c"};
  // The wording follows the number of choices: one stands alone, two are joined by "or", and three
  // are listed after "one of".
  EXPECT_EQ(unknown_variant_error("x", one).text(), "unknown variant `x`, expected `sse`");
  EXPECT_EQ(unknown_variant_error("SSE", two).text(), "unknown variant `SSE`, expected `sse` or `json`");
  EXPECT_EQ(unknown_variant_error("d", three).text(), "unknown variant `d`, expected one of `a`, `b`, `c`");
}

}  // namespace
}  // namespace tolvane::openapi::json_text
