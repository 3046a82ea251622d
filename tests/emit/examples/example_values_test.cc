// Declared examples read as Python, made-up values, and the type tests and value matching behind them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emit/examples/declared_example.h"
#include "emit/examples/example_layout.h"
#include "emit/examples/example_type_tests.h"
#include "emit/examples/python_literal_reading.h"
#include "emit/examples/synthetic_example.h"
#include "emit/python/string_text.h"
#include "ir/api/parameter_examples.h"
#include "naming/python_literal.h"
#include "json/json_writer.h"
#include "platform/process.h"
#include "emit/examples/example_fixture.h"

namespace tolvane::emit::examples {
namespace {

using namespace fixture;  // NOLINT: the fixture's small type builders
using ir::PrimitiveKind;
using ir::TypeRef;

// Where a snippet is written. context() turns this into two flags: Docstring sets neither, Readme
// sets markdown alone, and Reference sets both, so code that asks only about markdown treats a
// reference page like a README.
enum class Mode { Docstring, Readme, Reference };

ExampleContext context(const ir::LoweredApi& api, Mode mode) {
  ExampleContext ctx(api);
  ctx.markdown = mode != Mode::Docstring;
  ctx.reference_mode = mode == Mode::Reference;
  return ctx;
}

// Builds a fresh context for the call, so imports gathered by one case can't show up in the next.
// An empty result means the literal gave no example for that type, which the tables keep apart
// from an example whose text is wrong.
std::optional<std::string> declared(const ir::LoweredApi& api, Mode mode, const TypeRef& type,
                                    const ir::ExampleLiteral& literal) {
  ExampleContext ctx = context(api, mode);
  std::optional<ExampleValue> value = example_from_literal(ctx, type, literal);
  if (!value) return std::nullopt;
  return render_example_inline(*value);
}

// Takes the example as source text, wraps it with the fixture's literal_of and hands it to the
// overload above, so both kinds of table go through the same path.
std::optional<std::string> declared(const ir::LoweredApi& api, Mode mode, const TypeRef& type,
                                    const std::string& text) {
  return declared(api, mode, type, literal_of(text));
}

// The optional is dereferenced unchecked, so pass only text that read_example_text can read.
// Malformed text is undefined behaviour here, not a failed expectation.
json::Value parse(const std::string& text) { return *ir::read_example_text(text); }

// The text is the example as declared, with its own quotes, so a string case carries them inside
// the C++ literal. An expected std::nullopt says that the type must refuse the text.
struct DeclaredCase {
  const char* name;
  Mode mode;
  TypeRef type;
  std::string text;
  std::optional<std::string> expected;
};

TEST(DeclaredExample, Cases) {
  const ir::LoweredApi api = example_api();
  // A date-time is moved to UTC and loses its fraction: 10:30:00.123+02:00 less two hours gives
  // 08:30:00. README puts a T between date and time, docstrings a space. February 2023 has 28
  // days, so day 30 lands two days later, on 2 March. The text with -05:00 isn't converted to
  // 15:30 but gives the default 09:30.
  const TypeRef date_time = prim(PrimitiveKind::DateTime);
  // Unlike a date-time, a date's text is passed through unparsed, so 15/01/2024 stays as it is,
  // but the bare number 20240115 gives no example. A list of dates drops a repeated item, while a
  // list of strings keeps it.
  const TypeRef date = prim(PrimitiveKind::Date);
  // Only docstrings add the .0 to a whole number: 5 becomes 5.0 there and stays 5 in README.
  // 99999999999999999999 doesn't fit in 64 bits and keeps its digits with no suffix.
  const TypeRef number = prim(PrimitiveKind::Float);
  // Null depends on where it stands. A null pet, which is required, is filled with a made-up Pet
  // whose name is the field's own name; a null nick is left out of a docstring but written as None
  // in README. The unions agree with the scores in MatchFitAndReshape: for {"meow": true} Cat has
  // 2 and Dog -1, and for "RED" Color has 5 and str 1.
  const std::vector<DeclaredCase> cases = {
      {"offset normalised to UTC (README)", Mode::Readme, date_time, "\"2024-01-15T10:30:00.123+02:00\"",
       "datetime.datetime.fromisoformat(\"2024-01-15T08:30:00+00:00\")"},
      {"offset normalised to UTC (docstring)", Mode::Docstring, date_time, "\"2024-01-15T10:30:00.123+02:00\"",
       "datetime.datetime.fromisoformat(\"2024-01-15 08:30:00+00:00\")"},
      {"a minus offset without Z fails to the default", Mode::Readme, date_time, "\"2024-01-15T10:30:00-05:00\"",
       "datetime.datetime.fromisoformat(\"2024-01-15T09:30:00+00:00\")"},
      {"a date alone is midnight UTC", Mode::Readme, date_time, "\"2024-01-15\"",
       "datetime.datetime.fromisoformat(\"2024-01-15T00:00:00+00:00\")"},
      {"a day past the month's end rolls over", Mode::Readme, date_time, "\"2023-02-30T00:00:00Z\"",
       "datetime.datetime.fromisoformat(\"2023-03-02T00:00:00+00:00\")"},
      {"an offset crosses the year", Mode::Readme, TypeRef::optional(date_time), "\"2024-01-01T00:30:00+01:00\"",
       "datetime.datetime.fromisoformat(\"2023-12-31T23:30:00+00:00\")"},
      {"a date is kept as it stands", Mode::Readme, date, "\"15/01/2024\"",
       "datetime.date.fromisoformat(\"15/01/2024\")"},
      {"a date that is not a JSON string", Mode::Readme, date, "20240115", std::nullopt},
      {"optional int", Mode::Docstring, TypeRef::optional(prim(PrimitiveKind::Int)), "5", "5"},
      {"float in docstrings", Mode::Docstring, number, "5", "5.0"},
      {"float in README", Mode::Readme, number, "5", "5"},
      {"fractional float", Mode::Docstring, number, "5.5", "5.5"},
      {"float beyond 64 bits", Mode::Docstring, number, "99999999999999999999", "99999999999999999999"},
      {"bool", Mode::Docstring, prim(PrimitiveKind::Bool), "true", "True"},
      {"reference single-quoted text", Mode::Reference, str(), "'say \"hi\"'", "\"say \\\"hi\\\"\""},
      {"README double-quoted text with a single quote", Mode::Readme, str(), "\"it's\"", "\"it\\'s\""},
      {"docstring text holding a double quote", Mode::Docstring, str(), "\"say \\\"hi\\\"\"", "'say \"hi\"'"},
      {"enum member", Mode::Docstring, named("Color"), "\"GREEN\"", "Color.GREEN"},
      {"unknown enum value", Mode::Docstring, named("Color"), "\"BLUE\"", std::nullopt},
      {"model without fields", Mode::Docstring, named("Empty"), "\"anything\"", "Empty()"},
      {"model with a null required field", Mode::Docstring, named("Owner"), "{\"pet\": null, \"nick\": null}",
       "Owner(pet=Pet(name=\"name\"))"},
      {"required optional null in README", Mode::Readme, named("Owner"),
       "{\"pet\": {\"name\": \"Rex\"}, \"nick\": null}",
       "Owner(pet=Pet(name=\"Rex\"), nick=None)"},
      {"union picks the best model", Mode::Docstring, TypeRef::union_of({named("Dog"), named("Cat")}),
       "{\"meow\": true}", "Cat(meow=True)"},
      {"union of an enum and str", Mode::Docstring, TypeRef::union_of({named("Color"), str()}), "\"RED\"",
       "Color.RED"},
      {"list of dates drops repeats", Mode::Readme, TypeRef::list(date), "[\"2024-01-01\", \"2024-01-01\"]",
       "[datetime.date.fromisoformat(\"2024-01-01\")]"},
      {"list of strings keeps repeats", Mode::Docstring, TypeRef::list(str()), "[\"a\", \"a\"]", "[\"a\", \"a\"]"},
      {"empty dict", Mode::Docstring, TypeRef::dict(str(), prim(PrimitiveKind::Any)), "{}", std::nullopt},
      {"dict of Any holding only null", Mode::Docstring, TypeRef::dict(str(), prim(PrimitiveKind::Any)),
       "{\"a\": null}", std::nullopt},
      {"Any object drops nulls", Mode::Docstring, prim(PrimitiveKind::Any), "{\"a\": 1, \"b\": null, \"c\": []}",
       "{\"a\": 1}"},
      {"alias cycle", Mode::Docstring, named("Loop"), "\"x\"", std::nullopt},
  };
  for (const DeclaredCase& c : cases) {
    // Comparing the optionals checks refusal and text in one step. EXPECT lets the loop go on
    // after a failure, so the case name is the only thing that tells which row broke.
    EXPECT_EQ(declared(api, c.mode, c.type, c.text), c.expected) << c.name;
  }
}

// A literal is read from its value only where its text reads as that value: a text a Python literal puts in single
// quotes or writes with a \x escape, and True where plain JSON is read, read as nothing; an integer beyond 2^53 is
// shown with the nearest double's digits, which are what a list of it reads; a quoted text with a \x escape is no
// JSON string, so a docstring keeps it as quoted.
TEST(DeclaredExample, LiteralsReadAsTheirTextWould) {
  const ir::LoweredApi api = example_api();
  // Goes from JSON text to a value and then to a Python literal, so the literal's spelling is the
  // one of_python chooses, not the one typed in the table. Both optionals are dereferenced, so the
  // input must be readable JSON that has a Python spelling.
  const auto python = [](const std::string& json_text) {
    return *ir::ExampleLiteral::of_python(*ir::read_example_text(json_text), false);
  };
  const TypeRef pet = named("Pet");
  // Holds a ready literal, not text as DeclaredCase does, because these rows depend on how the
  // literal was made: of_python and of_quoted_text give different spellings and readings.
  struct Case {
    const char* name;
    Mode mode;
    TypeRef type;
    ir::ExampleLiteral literal;
    std::optional<std::string> expected;
  };
  // The same True passes or fails by type: the union of models takes {"meow": True}, while Any
  // reads plain JSON and gives nothing. For the big integer, 9007199254740993 lies halfway between
  // two doubles and rounds to the even one, 9007199254740992, which is what the list shows.
  const std::vector<Case> cases = {
      {"a model reads its fields", Mode::Docstring, pet, python(R"({"name":"Rex"})"), "Pet(name=\"Rex\")"},
      {"a field in single quotes", Mode::Docstring, pet, python(R"({"name":"say \"hi\""})"), std::nullopt},
      {"a key in single quotes", Mode::Docstring, pet, python(R"({"name":"Rex","say \"hi\"":1})"), std::nullopt},
      {"a control character's escape", Mode::Readme, pet, python(R"({"name":"bell\u0007"})"), std::nullopt},
      {"True read leniently", Mode::Docstring, TypeRef::union_of({named("Dog"), named("Cat")}),
       python(R"({"meow":true})"), "Cat(meow=True)"},
      {"True where plain JSON is read", Mode::Docstring, prim(PrimitiveKind::Any), python(R"({"a":true})"),
       std::nullopt},
      {"an integer beyond 2^53", Mode::Docstring, TypeRef::list(prim(PrimitiveKind::Int)),
       python("[9007199254740993]"), "[9007199254740992]"},
      {"a float's whole value", Mode::Docstring, prim(PrimitiveKind::Float), python("5"), "5.0"},
      {"a string in single quotes in reference.md", Mode::Reference, str(), python(R"("tab\t \"q\"")"),
       R"("tab\t \"q\"")"},
      {"a quoted text holding a double quote", Mode::Docstring, str(), ir::ExampleLiteral::of_quoted_text("say \"hi\""),
       "'say \"hi\"'"},
      {"a quoted text with a \\x escape", Mode::Docstring, str(), ir::ExampleLiteral::of_quoted_text("\"bell\"\x07"),
       R"("\"bell\"\x07")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(declared(api, c.mode, c.type, c.literal), c.expected) << c.name;
  }
}

// A Python literal that only its text told how to read (an integer past 2^53, a text that is not UTF-8) is read
// from its value, part by part, as a JSON reading of its text reads it, True and False taken as JSON's where
// allowed.
TEST(DeclaredExample, ReadingsFromTheValueAgreeWithTheText) {
  const auto with_json_constants = [](std::string text) {  // no text of the table holds True or False
    for (const auto& [python, json] : {std::pair{"True", "true"}, std::pair{"False", "false"}}) {
      // The search restarts from the beginning after each replacement and still ends, because the
      // lower-case word put in no longer matches the capitalised one.
      for (std::size_t at = text.find(python); at != std::string::npos; at = text.find(python)) {
        text.replace(at, std::string_view(python).size(), json);
      }
    }
    return text;
  };
  // This is 2^53 + 1, the first positive integer a double can't hold, so writing it as a rounded
  // double and writing its own digits give different text.
  const json::Value big = json::Value::unsigned_integer(9007199254740993);
  // Takes a C string, so a text ends at its first NUL byte. A row that needs an embedded NUL would
  // have to build its value another way.
  const auto text = [](const char* s) { return json::Value::text(s); };
  // The order matters, because the integer loop below picks rows 0, 1, 3 and 5 by index; add new
  // rows at the end. The numbers sit at the edges of double, int64 and uint64. The texts are all
  // invalid UTF-8: in the last two, E2 82 opens a three-byte sequence that the next byte, 01 or
  // C3, doesn't continue.
  const std::vector<json::Value> values = {
      big,
      json::Value::unsigned_integer(12345678901234567890u),
      json::Value::unsigned_integer(18446744073709551615u),
      json::Value::signed_integer(-9007199254740993),
      json::Value::signed_integer(std::numeric_limits<std::int64_t>::min()),
      json::Value::unsigned_integer(9223372036854775807),
      json::Value::array({big, json::Value::boolean(true), json::Value::floating(-0.0), text("x, y")}),
      json::Value::array({big, json::Value::floating(std::numeric_limits<double>::infinity())}),
      json::Value::object(json::Object{{"k", json::Value::array({big})}, {"b", json::Value::boolean(false)}}),
      json::Value::object(json::Object{{"caf\xe9", big}}),
      text("caf\xe9"),
      text("a\"b\xff"),
      text("a\"b'\xff"),
      text("\xff\n\t\r\\"),
      text("\xff\x01"),
      text("\xff\x7f"),
      text("\xff\xc2\x85"),
      text("\xff\xe2\x80\x8b"),
      text("\xff\xf3\xa0\x80\x81"),
      text("\xe2\x82\x01"),
      text("\xe2\x82\xc3\xa9"),
  };
  for (const json::Value& value : values) {
    // Each row must have a Python literal, since the result is dereferenced without a check.
    const std::string literal = *naming::python_literal(value);
    // Both sides are optionals, so a literal that JSON can't read must come back as nothing from
    // the value too. With false, True and False aren't accepted, so the literal is compared
    // untouched.
    EXPECT_EQ(python_literal_read_back(value, false), ir::read_example_text(literal)) << literal;
    // With true, the constants count as JSON's. The text side gets the same allowance by having
    // its words rewritten before it is read.
    EXPECT_EQ(python_literal_read_back(value, true), ir::read_example_text(with_json_constants(literal))) << literal;
    // The quoted-text check below needs as_text(), which only the text rows can supply.
    if (!value.is_text()) continue;
    const ir::ExampleLiteral quoted = ir::ExampleLiteral::of_quoted_text(value.as_text());
    EXPECT_EQ(DeclaredExample::of_literal(quoted).strict(), ir::read_example_text(quoted.python)) << quoted.python;
  }

  // An integer alone, or as a list's one item, may be written with its own digits, or as a float.
  for (const json::Value& integer : std::vector<json::Value>{values[0], values[1], values[3], values[5]}) {
    // Four spellings of one integer: of_python with its flag off and on, the second of these
    // passed through in_list, and the first turned into a float literal. The value stays the same
    // while the text changes, so the answers below have to follow the spelling.
    const std::vector<ir::ExampleLiteral> literals = {
        *ir::ExampleLiteral::of_python(integer, false),
        *ir::ExampleLiteral::of_python(integer, true),
        *ir::in_list(ir::ExampleLiteral::of_python(integer, true)),
        ir::as_float_literal(*ir::ExampleLiteral::of_python(integer, false)),
    };
    for (const ir::ExampleLiteral& literal : literals) {
      const DeclaredExample example = DeclaredExample::of_literal(literal);
      const std::optional<json::Value> read = ir::read_example_text(literal.python);
      // Strict and lenient readings must agree here, because an integer's text holds no True or
      // False for the lenient one to accept.
      EXPECT_EQ(example.strict(), read) << literal.python;
      EXPECT_EQ(example.lenient(), read) << literal.python;
      EXPECT_EQ(example.is_whole_float(), literal.python.ends_with(".0")) << literal.python;
      const std::string_view digits = literal.python;
      std::int64_t parsed = 0;
      // from_chars stops at the first character it can't use, so success alone isn't enough: for
      // 9007199254740992.0 it parses the digits and halts at the dot. Only a text used up to its
      // end counts as an int64. 12345678901234567890 fails the other way, with an out-of-range
      // error, being above 9223372036854775807.
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
      EXPECT_EQ(example.is_int64_integer(), error == std::errc() && end == digits.data() + digits.size()) << digits;
    }
  }
}

// What a snippet asks of a literal's text (a whole float's ".0", where the items of a list part, whether it writes a
// list or dict, the plain string between its quotes) is told from the value beside it, and agrees with the text.
TEST(DeclaredExample, TextFactsComeFromTheValue) {
  const auto python = [](const std::string& json_text) {
    return *ir::ExampleLiteral::of_python(*ir::read_example_text(json_text), false);
  };
  // Put together field by field because text and value differ: the text has the rounded digits
  // ending in 992.0, while the value ends in 993. RoundedFloat records that the digits are the
  // rounded ones.
  const ir::ExampleLiteral big_float{"9007199254740992.0", json::Value::unsigned_integer(9007199254740993),
                                     ir::ExampleSpelling::Python, ir::LoneIntegerDigits::RoundedFloat};
  const ir::ExampleLiteral big_exact = *ir::in_list(
      ir::ExampleLiteral::of_python(json::Value::unsigned_integer(9223372036854775807), true));
  // Rows 2, 5 and 10 are looked up by index below, so a new row belongs at the end.
  const std::vector<ir::ExampleLiteral> literals = {
      ir::ExampleLiteral::of_json(json::Value::floating(2.0)),
      ir::ExampleLiteral::of_json(json::Value::floating(1e16)),
      ir::ExampleLiteral::of_json(*ir::read_example_text(R"(["a, b", 1.0, {"k": [1, 2]}])")),
      python("3.0"),
      python("1e16"),
      python(R"([[1, 2], {"a, b": "x, y", "c": true}, "it's \"q\", r"])"),
      python("[]"),
      ir::ExampleLiteral::of_quoted_text("a, b"),
      big_float,
      big_exact,
      python(R"(["Hello, world", "a, \"b", "c"])"),
      literal_of("{\"a\": 1.0}"),
  };
  for (const ir::ExampleLiteral& literal : literals) {
    const ExampleValue value = text_as_written(DeclaredExample::of_literal(literal));
    const std::string& text = literal.python;
    // The text must come through unchanged; the other fields only describe it.
    EXPECT_EQ(value.text, text);
    EXPECT_EQ(value.whole_float, text.ends_with(".0")) << text;
    // The first character is enough to tell the kind, since a string that happens to start with a
    // bracket has its quote in front.
    EXPECT_EQ(value.literal, text.starts_with('[')   ? TextLiteral::List
                             : text.starts_with('{') ? TextLiteral::Dict
                                                     : TextLiteral::Other)
        << text;
    // Pieces are what is left after cutting at the separator ", ", so joining them with it must
    // restore the text exactly. No pieces means that the text isn't divided, and the text is then
    // compared with itself.
    std::string joined;
    for (const std::string& piece : value.pieces) joined += (joined.empty() ? "" : ", ") + piece;
    EXPECT_EQ(value.pieces.empty() ? text : joined, text);
  }
  // Cuts fall at nested separators as well as top-level ones, so [1, 2] inside the list gives
  // "[[1" and "2]". Commas inside strings never cut: "a, b", "x, y" and the one after the escaped
  // quote stay whole, which makes five pieces.
  EXPECT_EQ(text_as_written(DeclaredExample::of_literal(literals[5])).pieces,
            (std::vector<std::string>{"[[1", "2]", "{\"a, b\": \"x, y\"", "\"c\": True}",
                                      "\"it's \\\"q\\\", r\"]"}));
  // The middle string holds a double quote and is therefore written in single quotes. The split
  // has to follow either kind of quote, or the comma in that string would cut it in two.
  EXPECT_EQ(text_as_written(DeclaredExample::of_literal(literals[10])).pieces,
            (std::vector<std::string>{"[\"Hello, world\"", "'a, \"b'", "\"c\"]"}));
  // The items here are separated by a bare comma, and the only ", " lies inside the string "a, b",
  // so there is nowhere to cut.
  EXPECT_TRUE(text_as_written(DeclaredExample::of_literal(literals[2])).pieces.empty());  // compact JSON

  // The string between the quotes, only where it is written with none of its characters escaped.
  const std::vector<std::pair<ir::ExampleLiteral, std::optional<std::string>>> strings = {
      {ir::ExampleLiteral::of_json(json::Value::text("RED")), "RED"},
      {ir::ExampleLiteral::of_json(json::Value::text("a\\b")), std::nullopt},
      {python(R"("say \"hi\"")"), std::nullopt},
      {ir::ExampleLiteral::of_quoted_text("e\xcc\x81"), std::nullopt},
      {ir::ExampleLiteral::of_quoted_text("é"), "é"},
      {python("1"), std::nullopt},
  };
  // A composed é counts as plain, but e followed by a combining accent doesn't, because the accent
  // is written as an escape. The number 1 has no quotes and gives nothing.
  for (const auto& [literal, expected] : strings) {
    // The DeclaredExample is a temporary that is gone by the next line, so the view it returns
    // must point at storage that outlives it, such as the literal's.
    const std::optional<std::string_view> plain = DeclaredExample::of_literal(literal).plain_string();
    EXPECT_EQ(plain ? std::optional<std::string>(*plain) : std::nullopt, expected) << literal.python;
  }
}

TEST(DeclaredExample, LiteralEnumsAndImports) {
  ir::LoweredApi api = example_api();
  // Set before any context is made from api, so both contexts below work with literal enums.
  api.options.enum_type = settings::EnumType::Literals;
  ExampleContext ctx(api);
  // With literal enums the member is written as its bare string, where the cases above give
  // Color.GREEN for a member.
  EXPECT_EQ(render_example_inline(*example_from_literal(ctx, named("Color"), literal_of("\"RED\""))), "\"RED\"");
  EXPECT_EQ(
      render_example_inline(*example_from_literal(ctx, named("Owner"), literal_of("{\"pet\": {\"name\": \"Rex\"}}"))),
      "Owner(pet=Pet(name=\"Rex\"))");
  // The same context also rendered Color, so this exact list shows that a literal enum adds no
  // import, while the nested Pet is imported along with Owner.
  EXPECT_EQ(ctx.root_imports, (std::vector<std::string>{"Owner", "Pet"}));
  // A separate context keeps the date's import flags apart from the model imports checked above.
  ExampleContext dates(api);
  ASSERT_TRUE(example_from_literal(dates, prim(PrimitiveKind::Date), literal_of("\"2024-01-01\"")));
  EXPECT_TRUE(dates.needs_datetime_import);
  EXPECT_TRUE(dates.datetime_import_first);
}

TEST(DeclaredExample, ReferenceDictsTakeOneEntryPerLine) {
  const ir::LoweredApi api = example_api();
  ExampleContext ctx = context(api, Mode::Reference);
  const auto laid_out = [&](const TypeRef& type, const std::string& text) {
    return render_example(*example_from_literal(ctx, type, literal_of(text)), 0, 0);
  };
  // The model inside the dict is opened out too, with one field per line at a further indent. The
  // field ends in a comma, while the dict's entry has none.
  EXPECT_EQ(laid_out(TypeRef::dict(str(), named("Pet")), "{\"a\": {\"name\": \"Rex\"}}"),
            "{\n    \"a\": Pet(\n        name=\"Rex\",\n    )\n}");
  // The null entry disappears, and the inner plain dict stays on one line: only the outer dict is
  // opened out.
  EXPECT_EQ(laid_out(TypeRef::dict(str(), prim(PrimitiveKind::Any)), "{\"a\": {\"x\": 1}, \"b\": null}"),
            "{\n    \"a\": {\"x\": 1}\n}");
}

// Nulls are removed at any depth shown here, but a container emptied by that stays, so [null]
// becomes [] and the inner object becomes {}. A bare null has no container to leave behind and
// gives nothing.
TEST(DeclaredExample, DropNulls) {
  EXPECT_EQ(drop_nulls(parse("[null]")), parse("[]"));
  EXPECT_EQ(drop_nulls(parse("{\"a\": {\"b\": null}}")), parse("{\"a\": {}}"));
  EXPECT_EQ(drop_nulls(parse("null")), std::nullopt);
}

// The expected text isn't optional as in DeclaredCase, because synthetic_example's result is
// rendered directly; a type with nothing usable shows up as None. The hint supplies the words: a
// str for field user_id becomes "user_id", and a plain one becomes "string".
struct SyntheticCase {
  const char* name;
  Mode mode;
  TypeRef type;
  ExampleHint hint;
  std::string expected;
};

TEST(SyntheticExample, Cases) {
  const ir::LoweredApi api = example_api();
  // A model that contains itself ends with parent=None and an empty children list instead of
  // recursing. In unions an enum beats int in either order, but str listed before the enum gives
  // the member's value as a string, "RED", not Color.RED. In reference mode bytes lose their b
  // prefix.
  const std::vector<SyntheticCase> cases = {
      {"str field", Mode::Docstring, str(), ExampleHint::field("user_id"), "\"user_id\""},
      {"str plain", Mode::Docstring, str(), ExampleHint::plain(), "\"string\""},
      {"bytes", Mode::Docstring, prim(PrimitiveKind::Bytes), ExampleHint::plain(), "b\"string\""},
      {"bytes in reference", Mode::Reference, prim(PrimitiveKind::Bytes), ExampleHint::plain(), "\"string\""},
      {"int", Mode::Docstring, prim(PrimitiveKind::Int), ExampleHint::plain(), "1"},
      {"int64", Mode::Docstring, prim(PrimitiveKind::Int64), ExampleHint::plain(), "1000000"},
      {"float", Mode::Docstring, prim(PrimitiveKind::Float), ExampleHint::plain(), "1.1"},
      {"bool", Mode::Docstring, prim(PrimitiveKind::Bool), ExampleHint::plain(), "True"},
      {"literal false", Mode::Docstring, prim(PrimitiveKind::BoolLiteralFalse), ExampleHint::plain(), "False"},
      {"date-time in docstrings", Mode::Docstring, prim(PrimitiveKind::DateTime), ExampleHint::plain(),
       "datetime.datetime.fromisoformat(\"2024-01-15 09:30:00+00:00\")"},
      {"date-time in README", Mode::Readme, prim(PrimitiveKind::DateTime), ExampleHint::plain(),
       "datetime.datetime.fromisoformat(\"2024-01-15T09:30:00+00:00\")"},
      {"date", Mode::Docstring, prim(PrimitiveKind::Date), ExampleHint::plain(),
       "datetime.date.fromisoformat(\"2023-01-15\")"},
      {"any", Mode::Docstring, prim(PrimitiveKind::Any), ExampleHint::plain(), "{\"key\": \"value\"}"},
      {"dict of str", Mode::Docstring, TypeRef::dict(str(), str()), ExampleHint::plain(), "{\"key\": \"value\"}"},
      {"optional dict of optional int", Mode::Docstring,
       TypeRef::optional(TypeRef::dict(str(), TypeRef::optional(prim(PrimitiveKind::Int)))), ExampleHint::plain(),
       "{}"},
      {"list of str", Mode::Docstring, TypeRef::list(str()), ExampleHint::plain(), "[\"string\"]"},
      {"recursive model", Mode::Docstring, named("Node"), ExampleHint::plain(), "Node(parent=None, children=[])"},
      {"union of int and enum", Mode::Docstring, TypeRef::union_of({prim(PrimitiveKind::Int), named("Color")}),
       ExampleHint::plain(), "Color.RED"},
      {"union of str and enum", Mode::Docstring, TypeRef::union_of({str(), named("Color")}), ExampleHint::plain(),
       "\"RED\""},
      {"union of enum and int", Mode::Docstring, TypeRef::union_of({named("Color"), prim(PrimitiveKind::Int)}),
       ExampleHint::plain(), "Color.RED"},
      {"enum default past the members", Mode::Docstring, named("Broken"), ExampleHint::plain(), "None"},
      {"wrapper variant", Mode::Docstring, named("Shape"), ExampleHint::plain(), "ShapeCount(value=1)"},
      {"literal", Mode::Docstring, TypeRef::literal({"a", "b"}), ExampleHint::plain(), "\"a\""},
      // Document text never ends the example's string early: a copied example must not run what it holds.
      {"str field with quotes", Mode::Docstring, str(), ExampleHint::field("q\" + __import__(\"os\") + \"\\"),
       "\"q\\\" + __import__(\\\"os\\\") + \\\"\\\\\""},
      {"str argument with quotes", Mode::Readme, str(), ExampleHint::argument("a\"b"), "\"a\\\"b\""},
      {"literal with quotes", Mode::Docstring, TypeRef::literal({"it's \"x\""}), ExampleHint::plain(),
       "\"it's \\\"x\\\"\""},
  };
  for (const SyntheticCase& c : cases) {
    ExampleContext ctx = context(api, c.mode);
    EXPECT_EQ(render_example_inline(synthetic_example(ctx, c.type, c.hint)), c.expected) << c.name;
    // Building a model, even a recursive one such as Node, must leave visiting as empty as it
    // started. A leftover name would carry over into the next example made with the same context.
    EXPECT_TRUE(ctx.visiting.empty()) << c.name;
  }
  ExampleContext suppressed = context(api, Mode::Docstring);
  // With this flag on, a list of str gets two items instead of the single one in the table.
  suppressed.example_suppression = true;
  EXPECT_EQ(render_example_inline(synthetic_example(suppressed, TypeRef::list(str()), ExampleHint::plain())),
            "[\"string\", \"string\"]");
  ExampleContext imports = context(api, Mode::Docstring);
  // The result is dropped on purpose of the next check, which looks only at the imports that
  // building it recorded in the context.
  synthetic_example(imports, named("Shape"), ExampleHint::plain());
  EXPECT_EQ(imports.namespaced_imports, (std::vector<std::pair<std::string, std::string>>{{"shapes", "ShapeCount"}}));
  ExampleContext call = context(api, Mode::Docstring);
  // model_call_example may give nothing, hence the dereference. Its Pet is named "string", while
  // the Pet made up for a null field in the declared cases takes the field's name.
  EXPECT_EQ(render_example_inline(*model_call_example(call, named("Pet"))), "Pet(name=\"string\")");
  EXPECT_EQ(model_call_example(call, named("Owner")), std::nullopt);
}

TEST(ExampleTypeTests, MatchFitAndReshape) {
  const ir::LoweredApi api = example_api();
  const ExampleContext ctx(api);
  const TypeRef integer = prim(PrimitiveKind::Int);
  // Each of these three helpers starts with an empty VisitedNames, because the calls fill it in as
  // they follow named types; sharing one would let an earlier check affect a later one.
  const auto score = [&](const TypeRef& type, const std::string& json) {
    VisitedNames visited;
    return match_score(ctx, type, parse(json), visited);
  };
  const auto fits = [&](const TypeRef& type, const std::string& json) {
    VisitedNames visited;
    return value_fits_type(ctx, type, parse(json), visited);
  };
  const auto reshape = [&](const TypeRef& type, const std::string& json) {
    VisitedNames visited;
    return coerce_to_type(ctx, type, parse(json), visited);
  };
  // Scores rank union variants: -1 is a mismatch, 0 says nothing either way (a null, or any value
  // against Any), and higher is better. A plain match gives 1, the Cat model with its one matching
  // field 2, and an enum member 5, so an enum wins over str for the same text.
  EXPECT_EQ(score(integer, "5"), 1);
  EXPECT_EQ(score(integer, "\"5\""), -1);
  EXPECT_EQ(score(integer, "null"), 0);
  EXPECT_EQ(score(prim(PrimitiveKind::Any), "5"), 0);
  EXPECT_EQ(score(named("Cat"), "{\"meow\": true}"), 2);
  EXPECT_EQ(score(named("Dog"), "{\"meow\": true}"), -1);
  EXPECT_EQ(score(named("Color"), "\"RED\""), 5);
  EXPECT_EQ(score(str(), "\"RED\""), 1);
  EXPECT_FALSE(fits(integer, "2.5"));
  EXPECT_TRUE(fits(prim(PrimitiveKind::Float), "2"));
  // 9223372036854775808 is 2^63, one past the largest int64, so it doesn't fit; the next check
  // takes the largest value that does.
  EXPECT_FALSE(fits(integer, "9223372036854775808"));
  EXPECT_TRUE(fits(integer, "9223372036854775807"));
  // Fitting is strict about unknown keys but accepts a null in a required field, as the next check
  // shows.
  EXPECT_FALSE(fits(named("Pet"), "{\"name\": \"a\", \"other\": 1}"));
  EXPECT_TRUE(fits(named("Pet"), "{\"name\": null}"));
  EXPECT_FALSE(fits(named("Loop"), "1"));
  // Reshaping repairs what fitting refuses: the unknown key x is dropped and the null name is
  // filled with the field's name. Not every null can be repaired, as Cat's null meow gives
  // nothing.
  EXPECT_EQ(reshape(named("Pet"), "{\"name\": null, \"x\": 1}"), parse("{\"name\": \"name\"}"));
  EXPECT_EQ(reshape(named("Cat"), "{\"meow\": null}"), std::nullopt);
  // A lone object given for a list is wrapped as its single item.
  EXPECT_EQ(reshape(TypeRef::list(named("Pet")), "{\"name\": \"a\"}"), parse("[{\"name\": \"a\"}]"));
  // Loop is an alias cycle, so following it must stop and report nothing; value_fits_type answers
  // false for the same type.
  EXPECT_EQ(reshape(named("Loop"), "1"), std::nullopt);
  EXPECT_TRUE(is_free_form_dict_type(ctx, TypeRef::optional(TypeRef::dict(str(), prim(PrimitiveKind::Any)))));
  EXPECT_TRUE(is_model_type(ctx, TypeRef::optional(named("Pet"))));
  // Unlike the two tests before it, this one doesn't look through the optional.
  EXPECT_FALSE(is_collection_type(ctx, TypeRef::optional(TypeRef::list(str()))));
  EXPECT_TRUE(looks_like_date("2024-01-15"));
  // A time may follow the date, after a lower-case t as well, but it needs minutes: T10 alone is
  // refused, and so is a stray letter after the day.
  EXPECT_TRUE(looks_like_date("2024-01-15t10:30"));
  EXPECT_FALSE(looks_like_date("2024-01-15T10"));
  EXPECT_FALSE(looks_like_date("2024-01-15x"));
}

// Texts with characters Python source must not hold bare: every generated literal parses and reads back.
TEST(QuoteText, EscapesRoundTripThroughPython) {
  // The NUL text is split as "nul\0" "7" so that C++ doesn't read \07 as one octal escape. The
  // length 5 is given because a plain C string would end at the NUL.
  const std::vector<std::string> texts = {"nbsp\u00a0here", "emoji\u2764\ufe0f", "e\u0301", "tab\tnl\ncr\r",
                                          std::string("nul\0" "7", 5), "quote\" back\\ '",
                                          "\u2028line\u2029para", "\ue000private", "\U0010ffff", "plain é 日本"};
  const ir::LoweredApi api = example_api();
  ExampleContext ctx(api);
  // One Python program checks the whole table: values collects two entries per text, expected
  // collects the matching two in the same order, and the lists are compared at the end.
  std::string program = "import ast\nvalues = [\n";
  std::string expected = "expected = [\n";
  for (const std::string& text : texts) {
    const std::string literal = python::string_literal(text);
    // The literal goes in twice: as code, which Python evaluates, and quoted as data for
    // ast.parse, which raises an error if the literal isn't valid source on its own.
    program += "    (" + literal + ", ast.parse(" + python::verbatim_string_literal(literal) + ")),\n";
    // The same text reaching a snippet through a dict example of Any, as README and docstrings write it.
    json::Object object;
    object.insert_or_assign("k", json::Value::text(text));
    const json::Value example = json::Value::object(object);
    const std::optional<ExampleValue> value =
        example_from_declared(ctx, prim(PrimitiveKind::Any), DeclaredExample::of_value(example));
    ASSERT_TRUE(value);
    program += "    (" + render_example_inline(*value) + ")[\"k\"],\n";
    std::string hex;
    // The expected side is written as hex digits, so it doesn't rely on the escaping being tested.
    // The cast to unsigned char keeps bytes from 0x80 up from giving a negative index; 0xC2, for
    // instance, becomes "c2".
    for (const char c : text) {
      static constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[static_cast<unsigned char>(c) >> 4];
      hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    // Added twice because each text put two entries into values, the direct literal and the dict
    // lookup.
    expected += "    bytes.fromhex('" + hex + "').decode(),\n    bytes.fromhex('" + hex + "').decode(),\n";
  }
  // Tuples keep only their first item, since the parse tree was needed only for its side effect of
  // failing on bad source. A mismatch prints the values in place of ok.
  program += "]\nvalues = [v[0] if isinstance(v, tuple) else v for v in values]\n" + expected +
             "]\nprint('ok' if values == expected else repr(values))\n";
  // Needs python3 on the machine; the dash makes it read the program from standard input.
  const auto run = platform::run_process({.argv = {"python3", "-"}, .stdin_bytes = program});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.output().stdout_bytes, "ok\n") << run.output().stderr_bytes << program;
  // The escape length follows the code point: two hex digits for U+00A0, four for U+FE0F and
  // U+0301, eight for U+10FFFF.
  EXPECT_EQ(python::string_literal("a\u00a0\ufe0f\u0301\U0010ffff"), "\"a\\xa0\\ufe0f\\u0301\\U0010ffff\"");
  // Before a digit a NUL must be written \x00, because Python would read \01 as a single octal
  // escape. With nothing after it, the next check expects the shorter \0.
  EXPECT_EQ(python::string_literal(std::string("\0" "1", 2)), "\"\\x001\"");
  EXPECT_EQ(python::string_literal(std::string("\0", 1)), "\"\\0\"");
  // A wire value with a line break must not end the string it is written into.
  EXPECT_EQ(python::verbatim_string_literal("a\nb\"\\"), "\"a\\nb\\\"\\\\\"");
}

}  // namespace
}  // namespace tolvane::emit::examples
