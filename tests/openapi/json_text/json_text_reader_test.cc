// The JSON-text cursor: syntax messages with their positions, nesting, strings, skipping and typed reads.
#include "openapi/json_text/json_text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "openapi/json_text/json_text_test_support.h"

namespace tolvane::openapi::json_text {
namespace {

using testing::Probe;
using testing::probe_outcome;
using testing::skip_outcome;
using testing::value_outcome;

std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every syntax condition, with the byte it is placed on. "both" runs the text as a value read whole and as a
// skipped value, which must agree.
TEST(JsonTextReader, SyntaxMessagesWithPositions) {
  enum Mode { kBoth, kValue, kSkip };
  struct Case {
    Mode mode;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {kBoth, "[1", "EOF while parsing a list at line 1 column 2"},
      {kBoth, "[", "EOF while parsing a list at line 1 column 1"},
      {kBoth, "{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {kBoth, "{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {kBoth, "{", "EOF while parsing an object at line 1 column 1"},
      {kBoth, "\"abc", "EOF while parsing a string at line 1 column 4"},
      {kBoth, "\"ab\\", "EOF while parsing a string at line 1 column 4"},
      {kBoth, "\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {kBoth, "", "EOF while parsing a value at line 1 column 0"},
      {kBoth, " \t\r\n", "EOF while parsing a value at line 2 column 0"},
      {kBoth, "[1,", "EOF while parsing a value at line 1 column 3"},
      {kBoth, "{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
      {kBoth, "{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {kBoth, "nul", "EOF while parsing a value at line 1 column 3"},
      {kBoth, "-", "EOF while parsing a value at line 1 column 1"},
      {kBoth, "1.", "EOF while parsing a value at line 1 column 2"},
      {kBoth, "1e+", "EOF while parsing a value at line 1 column 3"},
      {kBoth, "{\"a\" 1}", "expected `:` at line 1 column 6"},
      {kBoth, "[1 2]", "expected `,` or `]` at line 1 column 4"},
      {kBoth, "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {kBoth, "nulx", "expected ident at line 1 column 4"},
      {kBoth, "[tru e]", "expected ident at line 1 column 5"},
      {kBoth, "@", "expected value at line 1 column 1"},
      {kBoth, "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {kBoth, "'a'", "expected value at line 1 column 1"},
      {kBoth, "[+1]", "expected value at line 1 column 2"},
      {kBoth, "[.5]", "expected value at line 1 column 2"},
      {kBoth, "NaN", "expected value at line 1 column 1"},
      {kBoth, "[,1]", "expected value at line 1 column 2"},
      {kBoth, "\"\\x\"", "invalid escape at line 1 column 3"},
      {kBoth, "\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {kBoth, "01", "invalid number at line 1 column 2"},
      {kBoth, "-x", "invalid number at line 1 column 2"},
      {kBoth, "[1.x]", "invalid number at line 1 column 4"},
      {kBoth, "[1ex]", "invalid number at line 1 column 4"},
      {kBoth, "[1e-]", "invalid number at line 1 column 5"},
      {kValue, "1e309", "number out of range at line 1 column 5"},
      {kValue, "[-2e308]", "number out of range at line 1 column 7"},
      {kValue, "1.8e308", "number out of range at line 1 column 7"},
      {kValue, "1" + std::string(309, '0'), "number out of range at line 1 column 310"},
      // The written exponent overflows 32 bits at its tenth digit.
      {kValue, "1e99999999999", "number out of range at line 1 column 12"},
      {kBoth, "\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {kBoth, "{1:2}", "key must be a string at line 1 column 2"},
      {kBoth, "{'a':2}", "key must be a string at line 1 column 2"},
      {kBoth, "{\"a\":1,2:3}", "key must be a string at line 1 column 8"},
      {kValue, "\"\\ude00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {kValue, "\"\\ud83d\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {kValue, "\"\\ud83d\"", "unexpected end of hex escape at line 1 column 8"},
      {kValue, "\"\\ud83d\\n\"", "unexpected end of hex escape at line 1 column 9"},
      {kValue, "\"\\ud83d", "EOF while parsing a string at line 1 column 7"},
      {kBoth, "[1,]", "trailing comma at line 1 column 4"},
      {kBoth, "{\"a\":1,}", "trailing comma at line 1 column 8"},
      {kBoth, "{\"a\":[{\"b\":1,}]}", "trailing comma at line 1 column 14"},
      {kBoth, "{}x", "trailing characters at line 1 column 3"},
      {kBoth, "{}\nx", "trailing characters at line 2 column 1"},
      {kBoth, "1 2", "trailing characters at line 1 column 3"},
      {kValue, nested_arrays(128), "recursion limit exceeded at line 1 column 128"},
      // Lines end at line feed only; a carriage return is a byte of its line, and a failure on a line feed
      // itself names column 0 of the next line.
      {kBoth, "{\r\n\"a\":x}", "expected value at line 2 column 5"},
      {kBoth, "{\n  \"a\": tru\n}", "expected ident at line 3 column 0"},
      {kBoth, "[\n1,\n\n  2 x]", "expected `,` or `]` at line 4 column 5"},
  };
  for (const Case& c : cases) {
    if (c.mode != kSkip) {
      EXPECT_EQ(value_outcome(c.text), c.error) << "value: " << c.text;
    }
    if (c.mode != kValue) {
      EXPECT_EQ(skip_outcome(c.text), c.error) << "skip: " << c.text;
    }
  }
}

TEST(JsonTextReader, SkippedValuesCheckSyntaxOnly) {
  // Numbers are not converted, \u escapes are not paired, and nesting is not limited.
  EXPECT_EQ(skip_outcome("[1e309, -2e308, 1e99999999999, 123456789012345678901234567890]"), "ok");
  EXPECT_EQ(skip_outcome("\"\\ude00\\ud83d\""), "ok");
  EXPECT_EQ(skip_outcome(nested_arrays(100000)), "ok");
  EXPECT_EQ(skip_outcome(std::string(5000, '[') + "{\"a\":" + std::string(5000, '[') + "]"),
            "EOF while parsing a list at line 1 column 10006");
  EXPECT_EQ(skip_outcome(" { \"a\" : [ true , false , null , \"x\\\"\" , -0.5e-3 , { } , [ ] ] } "), "ok");
}

// A value passed unchecked ends where a skipped one ends, when the text is well formed; elsewhere it stops within
// the text.
TEST(JsonTextReader, PassedValuesEndWhereSkippedOnesEnd) {
  const std::string well_formed[] = {
      " {\"a\": [1, {\"b\": \"}]\\\"{[\"}], \"c\": {}} , 2",
      "\"x\\\\\" ]",
      "-12.5e3}",
      "true,",
      "null ",
      "[[], [[]], {\"[\": \"]\"}]]",
      "\"" + std::string(40, 'a') + "\\n" + std::string(40, 'b') + "\"",
      "[" + std::string(20, ' ') + "1," + std::string(30, ' ') + "{\"k\":" + std::string(17, ' ') + "[]}" +
          std::string(16, ' ') + "]" + std::string(20, ' ') + "]",
  };
  for (const std::string& text : well_formed) {
    JsonTextReader skipped(text);
    ASSERT_TRUE(skipped.skip_value()) << text;
    JsonTextReader passed(text);
    passed.pass_value();
    EXPECT_EQ(passed.position(), skipped.position()) << text;
  }
  for (const std::string& text : {std::string("{\"a\": [1, 2"), std::string("\"abc\\"), std::string("]"),
                                  std::string("{\"a\"}}}"), std::string("   ")}) {
    JsonTextReader passed(text);
    passed.pass_value();
    EXPECT_LE(passed.position(), text.size()) << text;
  }
}

TEST(JsonTextReader, ReadsValuesWhole) {
  EXPECT_EQ(value_outcome(" {\"a\": [1, -2, 2.5, null, true, false, \"x\"], \"b\": {}, \"c\": []} "),
            "{\"a\":[1,-2,2.5,null,true,false,\"x\"],\"b\":{},\"c\":[]}");
  // Repeated keys reach the sink as often as they are written; an ordered map decides what they mean.
  EXPECT_EQ(value_outcome("{\"a\":1,\"a\":2}"), "{\"a\":1,\"a\":2}");
  EXPECT_EQ(value_outcome(nested_arrays(127)), nested_arrays(127));
}

TEST(JsonTextReader, DecodesStrings) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("a\u0000b")", std::string("a\0b", 3)},
      {"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {R"("x\ny" )", "x\ny"},
  };
  for (const Case& c : cases) {
    JsonTextReader reader(c.text);
    auto s = reader.read_string();
    ASSERT_TRUE(s) << c.text << ": " << s.error().text();
    EXPECT_EQ(*s, c.decoded) << c.text;
    EXPECT_TRUE(reader.finish());
  }
}

// Strings and whitespace are passed over several bytes at a time: the byte that ends a run is found wherever it
// falls, at every offset from the start of the run, read whole or skipped.
TEST(JsonTextReader, RunsEndAtTheirFirstSpecialByteAtEveryOffset) {
  for (std::size_t offset = 0; offset < 20; ++offset) {
    const std::string run(offset, 'x');
    const std::string wide = "\xC3\xA9" + run;  // bytes above 0x7F end nothing
    EXPECT_EQ(value_outcome("\"" + run + "\""), "\"" + run + "\"") << offset;
    EXPECT_EQ(value_outcome("\"" + wide + "\\n" + run + "\""), "\"" + wide + "\n" + run + "\"") << offset;
    for (const char control : {'\t', '\x01', '\x1F', '\0'}) {
      const std::string text = "\"" + run + control + run + "\"";
      const std::string error = "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " +
                                std::to_string(offset + 2);
      EXPECT_EQ(value_outcome(text), error) << offset;
      EXPECT_EQ(skip_outcome(text), error) << offset;
    }
    EXPECT_EQ(skip_outcome("\"" + run + "\\\"" + run + "\""), "ok") << offset;
    EXPECT_EQ(skip_outcome("\"" + run), "EOF while parsing a string at line 1 column " + std::to_string(offset + 1))
        << offset;
    const std::string spaces(offset, ' ');
    EXPECT_EQ(value_outcome("[" + spaces + "\n" + spaces + "\t" + spaces + "1" + spaces + "\r\n]"), "[1]") << offset;
    EXPECT_EQ(skip_outcome(spaces + "{" + spaces + "\"a\"" + spaces + ":" + spaces + "[]" + spaces + "}" + spaces), "ok")
        << offset;
  }
}

TEST(JsonTextReader, EscapedKeysMatchTheirDecodedText) {
  Probe probe;
  ASSERT_EQ(probe_outcome(R"({"\u006fpenapi": "3.1.0", "\u006E": 7})", &probe), "ok");
  EXPECT_EQ(probe.openapi, "3.1.0");
  EXPECT_EQ(probe.n, 7u);
  EXPECT_EQ(probe_outcome(R"({"openapi": "a", "\u006fpenapi": "b"})"),
            "duplicate field `openapi` at line 1 column 31");
}

// The nesting limit counts the containers of typed reads and raw values, not those of skipped values.
TEST(JsonTextReader, NestingLimit) {
  auto in_raw = [](std::size_t depth) { return "{\"raw\": " + nested_arrays(depth) + "}"; };
  auto in_skipped = [](std::size_t depth) { return "{\"zzz\": " + nested_arrays(depth) + "}"; };
  Probe probe;
  EXPECT_EQ(probe_outcome(in_raw(126), &probe), "ok");
  EXPECT_EQ(probe.raw, nested_arrays(126));
  // The document's object and 126 arrays are open: the 127th array is the 128th container.
  EXPECT_EQ(probe_outcome(in_raw(127)), "recursion limit exceeded at line 1 column 135");
  EXPECT_EQ(probe_outcome(in_skipped(127)), "ok");
  EXPECT_EQ(probe_outcome(in_skipped(5000)), "ok");
  // Every record or raw container nested inside counts the same way.
  EXPECT_EQ(probe_outcome("{\"raw\": " + std::string(126, '{') + std::string(126, '}') + "}"),
            "key must be a string at line 1 column 10");
  EXPECT_EQ(probe_outcome("[\"a\", 1, " + nested_arrays(126) + "]"), "ok");
  EXPECT_EQ(probe_outcome("[\"a\", 1, " + nested_arrays(127) + "]"), "recursion limit exceeded at line 1 column 136");
}

TEST(JsonTextReader, NumbersConvertOnlyWhereKept) {
  EXPECT_EQ(probe_outcome("{\"raw\": 1e309}"), "number out of range at line 1 column 13");
  EXPECT_EQ(probe_outcome("{\"zzz\": 1e309}"), "ok");
  // A number met where another kind is expected is converted before the type error, so the range error wins.
  EXPECT_EQ(probe_outcome("{\"openapi\": 1e309}"), "number out of range at line 1 column 17");
  Probe probe;
  ASSERT_EQ(probe_outcome("{\"raw\": [0e999999, 18446744073709551616, -0, 1E2]}", &probe), "ok");
  EXPECT_EQ(probe.raw, "[0.0,1.8446744073709552e+19,-0.0,100.0]");
}

TEST(JsonTextReader, TypedReadsAndTheirPositions) {
  struct Case {
    std::string text;
    std::string outcome;
  };
  const Case cases[] = {
      {"[]", "ok"},
      {"{}", "ok"},
      {"{} \n", "ok"},
      {"\"x\"", "invalid type: string \"x\", expected struct Probe at line 1 column 3"},
      {"null", "invalid type: null, expected struct Probe at line 1 column 4"},
      {"  5", "invalid type: integer `5`, expected struct Probe at line 1 column 3"},
      // Texts.
      {"{\"openapi\": 3.1}", "invalid type: floating point `3.1`, expected a string at line 1 column 15"},
      {"{\"openapi\": 3.0}", "invalid type: floating point `3.0`, expected a string at line 1 column 15"},
      {"{\"openapi\": null}", "invalid type: null, expected a string at line 1 column 16"},
      {"{\"openapi\": true}", "invalid type: boolean `true`, expected a string at line 1 column 16"},
      {"{\"openapi\": -3}", "invalid type: integer `-3`, expected a string at line 1 column 14"},
      // An array or object is not consumed: the error stands on the byte before its bracket.
      {"{\"openapi\":\n  [1]}", "invalid type: sequence, expected a string at line 2 column 2"},
      {"{\"openapi\": {}}", "invalid type: map, expected a string at line 1 column 12"},
      {"{\"openapi\": nul}", "expected ident at line 1 column 16"},
      {"{\"openapi\": }", "expected value at line 1 column 13"},
      {"{\"openapi\": ", "EOF while parsing a value at line 1 column 12"},
      // Unsigned integers.
      {"{\"n\": 18446744073709551615}", "ok"},
      {"{\"n\": -1}", "invalid value: integer `-1`, expected u64 at line 1 column 8"},
      {"{\"n\": 1.0}", "invalid type: floating point `1.0`, expected u64 at line 1 column 9"},
      {"{\"n\": -0}", "invalid type: floating point `-0.0`, expected u64 at line 1 column 8"},
      {"{\"n\": 18446744073709551616}",
       "invalid type: floating point `1.8446744073709552e+19`, expected u64 at line 1 column 26"},
      {"{\"n\": \"5\"}", "invalid type: string \"5\", expected u64 at line 1 column 9"},
      {"{\"n\": false}", "invalid type: boolean `false`, expected u64 at line 1 column 11"},
      // Records: a repeated field fails on the closing quote of its key, before its value is read, even when
      // both values are equal or the value is broken; a key outside the table may repeat.
      {"{\"n\": 1, \"n\": 1}", "duplicate field `n` at line 1 column 12"},
      {"{\"n\": 1, \"n\": @}", "duplicate field `n` at line 1 column 12"},
      {"{\"zzz\": 1, \"zzz\": 2}", "ok"},
      {"{\"openapi\": \"3\",}", "trailing comma at line 1 column 17"},
      {"{\"zzz\": [1,]}", "trailing comma at line 1 column 12"},
      {"{\"zzz\": {\"a\": 1,}}", "trailing comma at line 1 column 17"},
      {"{\"openapi\": \"a\nb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      // Array form: fields by position, a short array leaves the rest, an element too many fails on its first
      // byte.
      {"[\"3.1.0\", 7]", "ok"},
      {"[\"3.1.0\", 7, 1, \"sse\", \"u\", 9]", "trailing characters at line 1 column 29"},
      {"[\"3.1.0\", 7, 1, \"sse\", \"u\",]", "trailing comma at line 1 column 28"},
      {"[\"3.1.0\", 7, 1, \"sse\", \"u\" 9]", "trailing characters at line 1 column 28"},
      {"[5]", "invalid type: integer `5`, expected a string at line 1 column 2"},
      // A positionless failure takes the read position when it leaves the record: on the closing brace when
      // the value was the last member, else on the value's last byte (whitespace after it is passed over).
      {"{\"untagged\": 5}", "data did not match any variant of untagged enum Probe at line 1 column 15"},
      {"{\"untagged\": [1, 2]\n}", "data did not match any variant of untagged enum Probe at line 2 column 1"},
      {"{\"untagged\": 5, \"n\": 1}", "data did not match any variant of untagged enum Probe at line 1 column 14"},
      {"{\"untagged\": 5 , \"n\": 1}", "data did not match any variant of untagged enum Probe at line 1 column 15"},
      {"[\"a\", 1, 2, \"json\", 5]", "data did not match any variant of untagged enum Probe at line 1 column 22"},
      {"{\"untagged\": \"fine\"}", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe_outcome(c.text), c.outcome) << c.text;
}

TEST(JsonTextReader, NamedChoices) {
  struct Case {
    std::string text;
    std::string outcome;
  };
  const Case cases[] = {
      {"{\"kind\": \"sse\"}", "ok"},
      {"{\"kind\": {\"json\": null}}", "ok"},
      {"{\"kind\": { \"json\" : null } }", "ok"},
      {"{\"kind\": \"SSE\"}", "unknown variant `SSE`, expected `sse` or `json` at line 1 column 15"},
      {"{\"kind\": {\"SSE\": null}, \"n\": 1}", "unknown variant `SSE`, expected `sse` or `json` at line 1 column 22"},
      {"{\"kind\": {\"sse\": 1}}", "invalid type: integer `1`, expected unit at line 1 column 18"},
      {"{\"kind\": {\"sse\": true}}", "invalid type: boolean `true`, expected unit at line 1 column 21"},
      {"{\"kind\": {}}", "expected value at line 1 column 11"},
      {"{\"kind\": {\"sse\": null, \"json\": null}}", "expected value at line 1 column 22"},
      {"{\"kind\": {1: null}}", "key must be a string at line 1 column 11"},
      {"{\"kind\": {\"sse\" null}}", "expected `:` at line 1 column 17"},
      {"{\"kind\": {\"sse\": null", "EOF while parsing an object at line 1 column 21"},
      {"{\"kind\": {", "EOF while parsing an object at line 1 column 10"},
      {"{\"kind\": 5}", "expected value at line 1 column 10"},
      {"{\"kind\": null}", "expected value at line 1 column 10"},
      {"{\"kind\": [\"sse\"]}", "expected value at line 1 column 10"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe_outcome(c.text), c.outcome) << c.text;
}

TEST(JsonTextReader, OptionalValuesAndPeeking) {
  JsonTextReader reader(" null  \"x\"  nul");
  EXPECT_EQ(reader.peek_kind(), JsonTextKind::kNull);
  auto was_null = reader.read_null();
  ASSERT_TRUE(was_null);
  EXPECT_TRUE(*was_null);
  was_null = reader.read_null();
  ASSERT_TRUE(was_null);
  EXPECT_FALSE(*was_null);
  EXPECT_EQ(reader.position(), 7u);  // only whitespace consumed
  EXPECT_EQ(*reader.read_string(), "x");
  was_null = reader.read_null();
  ASSERT_FALSE(was_null);
  EXPECT_EQ(was_null.error().text(), "EOF while parsing a value at line 1 column 15");
  EXPECT_EQ(reader.peek_kind(), JsonTextKind::kEnd);

  const std::pair<std::string, JsonTextKind> kinds[] = {
      {"true", JsonTextKind::kBoolean}, {"f", JsonTextKind::kBoolean}, {"-", JsonTextKind::kNumber},
      {"7", JsonTextKind::kNumber},     {"\"", JsonTextKind::kString}, {"[", JsonTextKind::kArray},
      {"{", JsonTextKind::kObject},     {"x", JsonTextKind::kInvalid}, {"+1", JsonTextKind::kInvalid},
  };
  for (const auto& [text, kind] : kinds) {
    JsonTextReader r(text);
    EXPECT_EQ(r.peek_kind(), kind) << text;
  }
}

TEST(JsonTextReader, BooleansAndUnits) {
  JsonTextReader reader("true false 1 null [");
  EXPECT_EQ(*reader.read_bool(), true);
  EXPECT_EQ(*reader.read_bool(), false);
  auto not_bool = reader.read_bool();
  ASSERT_FALSE(not_bool);
  EXPECT_EQ(not_bool.error().text(), "invalid type: integer `1`, expected a boolean at line 1 column 12");
  EXPECT_TRUE(reader.read_unit());
  JsonTextStatus not_unit = reader.read_unit();
  ASSERT_FALSE(not_unit);
  EXPECT_EQ(not_unit.error().text(), "invalid type: sequence, expected unit at line 1 column 18");
}

}  // namespace
}  // namespace tolvane::openapi::json_text
