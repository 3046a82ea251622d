// How one YAML scalar reads as a required text, an optional strict boolean, a raw JSON value and buffered
// content: one table, every spelling that the reading rules single out.
#include <gtest/gtest.h>

#include <string>

#include "openapi/model/shown_value.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/yaml_source.h"
#include "read_test_support.h"

namespace tolvane::openapi {
namespace {

// Renders a value so that its kind shows as well as its content: integers get a `u` or `i` prefix,
// floats an `f`, and texts their quotes. Without these marks, rows whose readings differ only in
// kind would compare equal: the scalar `1` gives `u1`, `!!float 1` gives `f1.0` and `!!str 12`
// gives `"12"`.
std::string json_text(const json::Value& v) {
  using K = json::Value::Kind;
  switch (v.kind()) {
    case K::Null: return "null";
    case K::Bool: return v.as_bool() ? "true" : "false";
    case K::Unsigned: return "u" + std::to_string(v.as_unsigned());
    case K::Signed: return "i" + std::to_string(v.as_signed());
    case K::Float: return "f" + shown::float_text(v.as_float());
    case K::Text: return shown::quoted(v.as_text());
    case K::Array: {
      std::string out = "[";
      // The result starts as the lone bracket, so a size above 1 means that an item has already
      // been written and a comma is due. `[a, 1]` grows from `[` to `["a"` to `["a",u1` before the
      // closing bracket.
      for (const json::Value& item : v.as_array()) out += (out.size() > 1 ? "," : "") + json_text(item);
      return out + "]";
    }
    case K::Object: {
      std::string out = "{";
      // Members are written in the order the object yields them, so the text also checks key
      // order: `{b: 1, a: ~}` must give `{"b":u1,"a":null}`, with `b` still first.
      for (const auto& [key, member] : v.as_object())
        out += (out.size() > 1 ? "," : "") + shown::quoted(key) + ":" + json_text(member);
      return out + "}";
    }
  }
  // The switch has no default label, so this return keeps a kind outside the listed ones from
  // running off the end of the function. No row expects `?`, so such a value would show up as a
  // mismatch.
  return "?";
}

// "error: message" without the position, or the value.
std::string message_of(const ReadStatus& status) { return "error: " + status.error().message; }

// One scalar with the outcome expected from each of four independent readings. A column holds
// either the rendered value or a message that starts with `error: `, so success and failure are
// compared through the same string.
struct Row {
  const char* yaml;
  const char* text;      // as a required text field
  const char* flag;      // as an optional strict boolean ("none" when absent)
  const char* json;      // as a raw JSON value
  const char* buffered;  // the buffered copy, described as in messages
};

// Both constants include the `error: ` prefix that `message_of` adds, so they can stand in any
// column of a row, as `kBadBool` does in all four for `!!bool yes`.
constexpr const char* kNullText = "error: invalid type: null, expected a string";
constexpr const char* kBadBool = "error: invalid boolean (strict mode expects true/false)";

// Adjacent rows mark the borders between kinds. `042` has a leading zero and reads as the float
// 42.0, not as an integer. `1_000` is an integer, while `1_000.5` stays text. 18446744073709551616
// is one past the largest 64-bit unsigned value and becomes a float. `1e400` overflows to
// infinity, which raw JSON and the buffered copy hold as the text `.inf`, while the required text
// keeps the spelling `1e400`. A tag can turn a readable text into an error: `!!int 12` is refused
// as text, but plain `12` would be taken.
const Row kRows[] = {
    {"", kNullText, "none", "null", "unit value"},
    {"~", kNullText, "none", "null", "unit value"},
    {"null", kNullText, "none", "null", "unit value"},
    {"NULL", kNullText, "none", "null", "unit value"},
    {"Null", kNullText, "none", "null", "unit value"},
    // null in another letter case is null wherever a value of any kind or an optional is read, but a
    // required text takes only null, Null and NULL as null.
    {"nUlL", "\"nUlL\"", "none", "null", "unit value"},
    {"\"null\"", "\"null\"", kBadBool, "\"null\"", "string \"null\""},
    {"true", "\"true\"", "true", "true", "boolean `true`"},
    {"TRUE", "\"TRUE\"", "true", "true", "boolean `true`"},
    {"'true'", "\"true\"", kBadBool, "\"true\"", "string \"true\""},
    {"yes", "\"yes\"", kBadBool, "\"yes\"", "string \"yes\""},
    {"on", "\"on\"", kBadBool, "\"on\"", "string \"on\""},
    {"1", "\"1\"", kBadBool, "u1", "integer `1`"},
    {"042", "\"042\"", kBadBool, "f42.0", "floating point `42.0`"},
    {"0x1F", "\"0x1F\"", kBadBool, "u31", "integer `31`"},
    {"0o17", "\"0o17\"", kBadBool, "u15", "integer `15`"},
    {"0b101", "\"0b101\"", kBadBool, "u5", "integer `5`"},
    {"0x1_G", "\"0x1_G\"", kBadBool, "\"0x1_G\"", "string \"0x1_G\""},
    {"1_000", "\"1_000\"", kBadBool, "u1000", "integer `1000`"},
    {"1_000.5", "\"1_000.5\"", kBadBool, "\"1_000.5\"", "string \"1_000.5\""},
    {"+7", "\"+7\"", kBadBool, "u7", "integer `7`"},
    {"-7", "\"-7\"", kBadBool, "i-7", "integer `-7`"},
    {"-9223372036854775808", "\"-9223372036854775808\"", kBadBool, "i-9223372036854775808",
     "integer `-9223372036854775808`"},
    {"18446744073709551616", "\"18446744073709551616\"", kBadBool, "f1.8446744073709552e+19",
     "floating point `1.8446744073709552e+19`"},
    {"1.5", "\"1.5\"", kBadBool, "f1.5", "floating point `1.5`"},
    {"1e3", "\"1e3\"", kBadBool, "f1000.0", "floating point `1000.0`"},
    {"1e400", "\"1e400\"", kBadBool, "\".inf\"", "string \".inf\""},
    {"-1e400", "\"-1e400\"", kBadBool, "\"-.inf\"", "string \"-.inf\""},
    {"1e-400", "\"1e-400\"", kBadBool, "f0.0", "floating point `0.0`"},
    {".inf", "\".inf\"", kBadBool, "\".inf\"", "string \".inf\""},
    {"-.Inf", "\"-.Inf\"", kBadBool, "\"-.inf\"", "string \"-.inf\""},
    {".NaN", "\".NaN\"", kBadBool, "\".nan\"", "string \".nan\""},
    {"inf", "\"inf\"", kBadBool, "\"inf\"", "string \"inf\""},
    {"!!str 12", "\"12\"", kBadBool, "\"12\"", "string \"12\""},
    {"! 12", "\"12\"", kBadBool, "\"12\"", "string \"12\""},
    {"!!str null", "\"null\"", kBadBool, "\"null\"", "string \"null\""},
    {"!custom hello", "\"hello\"", kBadBool, "\"hello\"", "string \"hello\""},
    {"!!int 12", "error: invalid type: integer `12`, expected a string", kBadBool, "u12", "integer `12`"},
    {"!!int '12'", "error: invalid type: integer `12`, expected a string", kBadBool, "u12", "integer `12`"},
    {"!!int abc", "error: invalid u64", "error: invalid u64", "error: invalid u64", "error: invalid u64"},
    {"!!int -abc", "error: invalid i64", "error: invalid i64", "error: invalid i64", "error: invalid i64"},
    {"!!float 1", "error: invalid type: floating point `1.0`, expected a string", kBadBool, "f1.0",
     "floating point `1.0`"},
    {"!!float abc", "error: invalid floating point", "error: invalid floating point",
     "error: invalid floating point", "error: invalid floating point"},
    {"!!bool ' True '", "error: invalid type: boolean `true`, expected a string", "true", "true",
     "boolean `true`"},
    {"!!bool yes", kBadBool, kBadBool, kBadBool, kBadBool},
    {"!!null x", kNullText, "none", "null", "unit value"},
    {"!!binary aW50ZWdlcg==", "\"integer\"", kBadBool, "\"integer\"", "string \"integer\""},
    {"!!binary a-b", "error: invalid !!binary base64", "error: invalid !!binary base64",
     "error: invalid !!binary base64", "error: invalid !!binary base64"},
    {"!!timestamp 2024-01-01", "error: cannot deserialize tagged scalar into string",
     "error: cannot deserialize tagged scalar into string", "error: cannot deserialize tagged scalar into string",
     "error: cannot deserialize tagged scalar into string"},
    {"!!timestamp ~", kNullText, "none", "null", "unit value"},
    {"!!seq x", "error: cannot deserialize tagged scalar into string",
     "error: cannot deserialize tagged scalar into string", "error: cannot deserialize tagged scalar into string",
     "error: cannot deserialize tagged scalar into string"},
    {"[a, 1]", "error: expected string scalar", "error: invalid type: sequence, expected a boolean",
     "[\"a\",u1]", "sequence"},
    {"{b: 1, a: ~}", "error: expected string scalar", "error: invalid type: map, expected a boolean",
     "{\"b\":u1,\"a\":null}", "map"},
};

// The four readings run on the same root node and the same source, so a row also shows that one
// reading does not disturb the next. The checks are EXPECT, not ASSERT, so a mismatch in one
// column still lets the other columns and the later rows report.
TEST(ScalarTyping, OneScalarThroughEveryReading) {
  for (const Row& row : kRows) {
    // The row's YAML is attached to failures in this iteration; the compared strings alone would
    // not say which spelling went wrong.
    SCOPED_TRACE(row.yaml);
    yaml::Document document = testing::compose_or_die(row.yaml);
    YamlSource source;

    std::string text;
    ReadStatus status = Text::read(source, document.root(), text);
    // A text that was read is quoted and a failure is not, so a scalar whose content happened to
    // look like an error message could not be mistaken for one.
    EXPECT_EQ(status.failed() ? message_of(status) : shown::quoted(text), row.text);

    std::optional<bool> flag;
    status = Opt<Bool>::read(source, document.root(), flag);
    // Three outcomes are told apart in this order: a failed read, an absent value, then the
    // boolean itself. `message_of` returns a `std::string`, which makes the whole conditional a
    // `std::string`, so the comparison with the `const char*` column is by content and not by
    // address.
    EXPECT_EQ(status.failed() ? message_of(status) : flag ? (*flag ? "true" : "false") : "none", row.flag);

    json::Value value;
    status = Raw::read(source, document.root(), value);
    EXPECT_EQ(status.failed() ? message_of(status) : json_text(value), row.json);

    Captured captured;
    status = source.capture(document.root(), captured);
    // The captured node is dereferenced only when the capture succeeded; on failure the message is
    // used instead. The description names the kind that buffering settled on, which decides what
    // the readers of buffered content later accept.
    EXPECT_EQ(status.failed() ? message_of(status) : describe(*captured.node), row.buffered);
  }
}

TEST(ScalarTyping, ErrorsCarryTheNodePosition) {
  yaml::Document document = testing::compose_or_die("a: 1\nb:\n  - !!int x\n");
  YamlSource source;
  json::Value value;
  ReadStatus status = Raw::read(source, document.root(), value);
  // This has to be an ASSERT, because the next line takes the error out of the status and there is
  // none after a successful read.
  ASSERT_TRUE(status.failed());
  // The position is that of the faulty node inside the document, not of the root that was passed
  // in. On the third line two spaces, the dash and another space fill columns 1 to 4, so the node
  // starts with its tag at column 5; the `x` itself stands at column 11.
  EXPECT_EQ(status.error().text(), "invalid u64 at line 3 column 5");
}

}  // namespace
}  // namespace tolvane::openapi
