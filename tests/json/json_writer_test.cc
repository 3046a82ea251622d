// The pretty JSON writer: layout, escapes and numbers.
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolvane::json {
namespace {

// The expected text fixes the layout. Members come out in insertion order, so "b" stands before
// "a". Each level indents by two spaces, empty containers close on their own line, and no newline
// follows the last brace.
TEST(JsonWriter, Layout) {
  Object inner;
  inner.insert_or_assign("empty-object", Value::object({}));
  inner.insert_or_assign("empty-array", Value::array({}));
  Object root;
  root.insert_or_assign("b", Value::array({Value::unsigned_integer(1), Value::signed_integer(-2), Value::null()}));
  root.insert_or_assign("a", Value::object(std::move(inner)));
  root.insert_or_assign("t", Value::boolean(true));
  EXPECT_EQ(write_pretty(Value::object(std::move(root))),
            "{\n"
            "  \"b\": [\n"
            "    1,\n"
            "    -2,\n"
            "    null\n"
            "  ],\n"
            "  \"a\": {\n"
            "    \"empty-object\": {},\n"
            "    \"empty-array\": []\n"
            "  },\n"
            "  \"t\": true\n"
            "}");
  EXPECT_EQ(write_pretty(Value::text("x")), "\"x\"");
}

TEST(JsonWriter, Escapes) {
  // The space after \x01 must stay: a C++ hex escape takes every hex digit that follows, so
  // "\x01d" would be one character. DEL, the slash and non-ASCII text pass through unescaped.
  EXPECT_EQ(quote_json_string("q\"b\\n\nt\tc\x01 d\x7f — /é"), "\"q\\\"b\\\\n\\nt\\tc\\u0001 d\x7f — /é\"");
  EXPECT_EQ(quote_json_string("\b\f\r\x1f"), "\"\\b\\f\\r\\u001f\"");
}

TEST(JsonWriter, Doubles) {
  // Whole values keep a ".0" so that they still read as floating. The exponent form starts between
  // 1e15 and 1e16, and infinity and NaN become null because JSON cannot spell them.
  EXPECT_EQ(format_json_double(1.0), "1.0");
  EXPECT_EQ(format_json_double(0.0), "0.0");
  EXPECT_EQ(format_json_double(-2.5), "-2.5");
  EXPECT_EQ(format_json_double(0.1), "0.1");
  EXPECT_EQ(format_json_double(123.456), "123.456");
  EXPECT_EQ(format_json_double(1e15), "1000000000000000.0");
  EXPECT_EQ(format_json_double(1e16), "1e16");
  EXPECT_EQ(format_json_double(1e21), "1e21");
  EXPECT_EQ(format_json_double(0.0001), "0.0001");
  EXPECT_EQ(format_json_double(1.5e-7), "1.5e-7");
  EXPECT_EQ(format_json_double(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(format_json_double(std::nan("")), "null");
}

// The two questions asked of the writer instead of reading its text agree with the text it writes.
TEST(JsonWriter, TextFactsAgreeWithTheText) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  // 9999999999999998.0 lies just below the switch to the exponent form. 9007199254740993.0 has no
  // exact double and is stored as 9007199254740992.
  for (const double value : {0.0, -0.0, 1.0, -3.0, 0.5, 123.456, 1e15, 9999999999999998.0, 1e16, -1e16, 1e21,
                             9007199254740993.0, 1.5e-7, kInfinity, -kInfinity, std::nan("")}) {
    // Being whole is not enough: 1e16 is whole but written "1e16", so the answer must be false
    // there.
    EXPECT_EQ(written_whole_with_point_zero(value), format_json_double(value).ends_with(".0")) << value;
  }
  for (const std::string text : {"", "plain", "é — ü", "say \"hi\"", "a\\b", "tab\t", "\x7f", "\x1f", "\xff"}) {
    EXPECT_EQ(quoted_without_escapes(text), quote_json_string(text) == "\"" + text + "\"") << text;
  }
}

}  // namespace
}  // namespace tolvane::json
