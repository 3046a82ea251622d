// Python literals of document values, JavaScript integer texts and escaped strings.
#include "naming/python_literal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "json/json_writer.h"
#include "platform/process.h"

namespace tolvane::naming {
namespace {

using json::Value;

// Checks the Python source text written for document values, both as single literals and as
// pieces, along with the integer texts and string escapes behind it. A null at any depth has no
// literal, so the whole result is then nullopt. Expected texts cover the individual rules, and a
// generated program run by a real Python interpreter confirms that difficult strings evaluate back
// to themselves. The object helper builds the nested values the later tests need.
Value object(std::vector<std::pair<std::string, Value>> members) {
  json::Object out;
  for (auto& [key, value] : members) out.insert_or_assign(key, std::move(value));
  return Value::object(std::move(out));
}

TEST(PythonLiteral, Scalars) {
  EXPECT_EQ(python_literal(Value::boolean(true)), "True");
  EXPECT_EQ(python_literal(Value::boolean(false)), "False");
  EXPECT_EQ(python_literal(Value::null()), std::nullopt);
  EXPECT_EQ(python_literal(Value::unsigned_integer(7)), "7");
  EXPECT_EQ(python_literal(Value::signed_integer(-7)), "-7");
}

TEST(PythonLiteral, Floats) {
  // Whole values keep ".0" so that Python reads them as floats. The notation changes between 1e15,
  // written out in full, and 1e16, and on the small side between 0.00001 and 1e-6. Exponents have
  // an explicit sign but no padding zero.
  const std::vector<std::pair<double, std::string>> cases = {
      {1.0, "1.0"},          {0.1, "0.1"},           {-2.5, "-2.5"},           {1e21, "1e+21"},
      {1.5e20, "1.5e+20"},   {0.000001, "1e-6"},     {0.00001, "0.00001"},     {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},       {100.0, "100.0"},       {12.5, "12.5"},           {0.001, "0.001"},
      {1.5e-7, "1.5e-7"},    {0.0, "0.0"},           {-0.0, "-0.0"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(python_literal(Value::floating(value)), text) << text;
  // Python has no literal for infinity or NaN, so a call to float takes its place.
  EXPECT_EQ(python_literal(Value::floating(std::numeric_limits<double>::infinity())), "float(\"inf\")");
  EXPECT_EQ(python_literal(Value::floating(-std::numeric_limits<double>::infinity())), "float(\"-inf\")");
  EXPECT_EQ(python_literal(Value::floating(std::numeric_limits<double>::quiet_NaN())), "float(\"nan\")");
}

TEST(PythonLiteral, Integers) {
  EXPECT_EQ(js_integer_text(std::uint64_t{9007199254740992}), "9007199254740992");
  // Integers are rounded to the nearest double. Above 2^53 = 9007199254740992 odd numbers cannot
  // be held, and 9007199254740993 lies halfway between two doubles and goes to the even one.
  EXPECT_EQ(js_integer_text(std::uint64_t{9007199254740993}), "9007199254740992");
  EXPECT_EQ(js_integer_text(std::int64_t{-9007199254740993}), "-9007199254740992");
  // 2^63 - 1 rounds to 2^63, whose shortest distinguishing digits are 9223372036854776; zeros fill
  // the remaining places.
  EXPECT_EQ(js_integer_text(std::uint64_t{9223372036854775807}), "9223372036854776000");
  EXPECT_EQ(js_integer_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709552000");
  EXPECT_EQ(js_integer_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854776000");
  // The flag keeps the largest signed 64-bit value exact. It is no general switch to exact
  // integers, since 9007199254740993 below is still rounded with the flag set.
  EXPECT_EQ(python_literal_int64(Value::unsigned_integer(9223372036854775807), true), "9223372036854775807");
  EXPECT_EQ(python_literal_int64(Value::unsigned_integer(9223372036854775807), false), "9223372036854776000");
  EXPECT_EQ(python_literal_int64(Value::unsigned_integer(9007199254740993), true), "9007199254740992");
  EXPECT_EQ(python_literal_int64(Value::unsigned_integer(18446744073709551615u), true), "18446744073709552000");
  EXPECT_EQ(python_literal_int64(Value::text("x"), true), "\"x\"");
}

TEST(PythonLiteral, Strings) {
  EXPECT_EQ(python_literal(Value::text("plain")), "\"plain\"");
  // A text holding double quotes but no single ones is put in single quotes and needs no escapes.
  // When both kinds occur, as in the next case, double quotes are used and the inner ones are
  // escaped.
  EXPECT_EQ(python_literal(Value::text("say \"hi\"")), "'say \"hi\"'");
  EXPECT_EQ(python_literal(Value::text("it's \"x\"")), "\"it's \\\"x\\\"\"");
  EXPECT_EQ(python_literal(Value::text("a\tb\\c\nd\re")), "\"a\\tb\\\\c\\nd\\re\"");
  EXPECT_EQ(python_literal(Value::text("\"\t\"")), "'\"\\t\"'");
  EXPECT_EQ(python_literal(Value::text("é ü")), "\"é ü\"");
  // The length 10 is given because the text contains a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(python_literal(Value::text(std::string("nul\0bell\a\x1f", 10))), "\"nul\\x00bell\\x07\\x1f\"");
}

TEST(PythonLiteral, ArraysAndObjects) {
  EXPECT_EQ(python_literal(Value::array({Value::unsigned_integer(1), Value::floating(2.5), Value::boolean(true)})),
            "[1, 2.5, True]");
  EXPECT_EQ(python_literal(Value::array({})), "[]");
  EXPECT_EQ(python_literal(Value::object({})), "{}");
  EXPECT_EQ(python_literal(Value::array({Value::unsigned_integer(1), Value::null()})), std::nullopt);
  EXPECT_EQ(python_literal(object({{"a", object({{"b", Value::null()}})}})), std::nullopt);
  EXPECT_EQ(python_literal(object({{"a", Value::array({})}})), "{\"a\": []}");
  // Keys take the text rule: a key with a double quote can no longer end the key early.
  EXPECT_EQ(python_literal(object({{"k\"ey", Value::unsigned_integer(1)}, {"b\\", Value::text("v")}})),
            "{'k\"ey': 1, \"b\\\\\": \"v\"}");
}

TEST(EscapePythonString, Rules) {
  // Unlike the literal writer, this function leaves a tab as it is. It adds no quotes of its own
  // and escapes the double quote, so its result belongs between double quotes.
  EXPECT_EQ(escape_python_string("a\tb\rc\nd\"e\\f"), "a\tb\\rc\\nd\\\"e\\\\f");
  EXPECT_EQ(escape_python_string(std::string("x\0y\x0b", 4)), "x\\x00y\\x0b");
  EXPECT_EQ(escape_python_string("plain é"), "plain é");
}

std::string hex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // The cast comes before the shift because char may be signed, and a byte such as 0xE9 could
    // then give a negative index. As unsigned it splits into 14 and 9, written "e9".
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

// Hostile texts, as object keys, values and escaped strings, evaluate back to themselves.
TEST(PythonLiteral, HostileTextsRoundTrip) {
  const std::vector<std::string> texts = {"\"}; import os; x = {\"", "'", "\"'", "\\", std::string("\0\x01\x7f", 3),
                                          "\r\n\t", "\"\"\"", "\\\""};
  std::string program = "values = [\n";
  std::string expected = "expected = [\n";
  for (const std::string& text : texts) {
    // Dereferencing is fine here, as the object holds only text and so always has a literal.
    program += "    " + *python_literal(object({{text, Value::text(text)}})) + ",\n";
    program += "    \"" + escape_python_string(text) + "\",\n";
    // The expected side carries each text as hex digits, so it does not depend on the quoting and
    // escaping under test. Every text adds two entries to both lists, in the same order, because
    // the lists are compared as wholes.
    expected += "    {bytes.fromhex('" + hex(text) + "').decode(): bytes.fromhex('" + hex(text) + "').decode()},\n";
    expected += "    bytes.fromhex('" + hex(text) + "').decode(),\n";
  }
  program += "]\n" + expected + "]\nprint('ok' if values == expected else 'differs')\n";
  // The program goes in through standard input, so no shell quoting can alter it. The test needs a
  // python3 that can be started by that name.
  const auto run = platform::run_process({.argv = {"python3", "-"}, .stdin_bytes = program});
  // This must stop the test on failure, since the output is read on the next line.
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.output().stdout_bytes, "ok\n") << run.output().stderr_bytes << program;
}

// The facts asked of the writers instead of reading their texts agree with the texts they write.
TEST(PythonLiteral, TextFactsAgreeWithTheText) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  // The values sit on both sides of the change of notation: 9999999999999998.0 still ends in ".0",
  // while 1e16 is written "1e+16" and does not.
  for (const double value : {0.0, -0.0, 1.0, -3.0, 0.5, 1e15, 9999999999999998.0, 1e16, 1e21, 1e-6, kInfinity}) {
    EXPECT_EQ(json::written_whole_with_point_zero(value), python_literal(Value::floating(value))->ends_with(".0"))
        << value;
  }
  const std::vector<std::string> texts = {
      "",        "plain", "é ü",          "say \"hi\"", "it's",          "a\\b",           "tab\t",
      "\x7f",    "\xff",  "e\xcc\x81",    "\xc2\xa0",   "\xe2\x80\x8d",  "\xee\x80\x80",   std::string("\0", 1),
      "😀 ok",
  };
  for (const std::string& text : texts) {
    // The check runs in both directions: the answer must be true exactly when the writer returns
    // the text unchanged between double quotes. A wrong "plain" and a missed one both fail.
    EXPECT_EQ(quote_python_text_is_plain(text), quote_python_text(text) == "\"" + text + "\"") << hex(text);
    // The JSON check alone is not enough for a Python literal; the text must also be free of
    // invisible controls.
    EXPECT_EQ(json::quoted_without_escapes(text) && !holds_invisible_control(text),
              python_literal(Value::text(text)) == "\"" + text + "\"")
        << hex(text);
  }
}

// Pieces part at the items and entries of every depth, never inside a text, and join back to the literal.
TEST(PythonLiteral, PiecesPartAtItemsAndEntries) {
  const Value nested = Value::array({Value::array({Value::unsigned_integer(1), Value::floating(2.0)}),
                                     object({{"a, b", Value::text("x, y")}, {"c", Value::array({})}}),
                                     Value::text("it's \"q\", r")});
  // The separator ", " is dropped at each cut, and brackets stay with the neighbouring item, so
  // the first piece is "[[1" and the second "2.0]". The ", " inside "a, b" and "x, y" is text and
  // makes no cut.
  const std::vector<std::string> expected = {"[[1", "2.0]", "{\"a, b\": \"x, y\"", "\"c\": []}",
                                             "\"it's \\\"q\\\", r\"]"};
  EXPECT_EQ(python_literal_pieces(nested), expected);
  for (const Value& value : {nested, Value::array({}), object({}), Value::text("a, b"), Value::floating(1e16)}) {
    const std::optional<std::vector<std::string>> pieces = python_literal_pieces(value);
    // The pieces are dereferenced below, so a missing result has to end the test here.
    ASSERT_TRUE(pieces.has_value());
    std::string joined;
    // Putting ", " back between the pieces must restore the literal. Empty containers and single
    // values pass through the same join.
    for (std::size_t i = 0; i < pieces->size(); ++i) joined += (i > 0 ? ", " : "") + (*pieces)[i];
    EXPECT_EQ(joined, python_literal(value));
  }
  EXPECT_EQ(python_literal_pieces(Value::array({Value::null()})), std::nullopt);
}

}  // namespace
}  // namespace tolvane::naming
