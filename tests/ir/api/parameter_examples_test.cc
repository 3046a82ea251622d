// Example literals of parameters and made-up string placeholders.
#include "ir/api/parameter_examples.h"

#include <gtest/gtest.h>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// A stand-in for emission's literal writer: strings quoted, integers with their digits (exact digits only
// with the int64 flag beyond 2^53, marked "!"), arrays bracketed.
std::optional<std::string> literal_text(const json::Value& value, bool int64) {
  // Text gets single quotes here, while made-up placeholders come out in double quotes, so the
  // expected strings show which of them went through this writer. Quotes inside the text are not
  // escaped.
  if (value.is_text()) return "'" + value.as_text() + "'";
  // The mark shows that the flag reached the writer: the int64 parameter "big" expects it, and the
  // plain integers expect none.
  if (value.is_unsigned()) return std::to_string(value.as_unsigned()) + (int64 ? "!" : "");
  if (value.is_signed()) return std::to_string(value.as_signed()) + (int64 ? "!" : "");
  if (value.is_float()) return std::to_string(value.as_float());
  if (value.is_array()) {
    std::string out = "[";
    // Items are joined without a separator and written without the int64 flag. An item that has no
    // literal becomes "?" instead of voiding the whole array.
    for (const json::Value& item : value.as_array()) out += literal_text(item, false).value_or("?");
    return out + "]";
  }
  // Booleans, nulls and objects end up here and have no literal.
  return std::nullopt;
}

std::optional<ExampleLiteral> literal(const json::Value& value, bool int64) {
  std::optional<std::string> text = literal_text(value, int64);
  // No text means no example at all, rather than one with an empty text.
  if (!text) return std::nullopt;
  return ExampleLiteral{std::move(*text), value, ExampleSpelling::Python};
}

std::string text_of(const std::optional<ExampleLiteral>& example) { return example ? example->python : "none"; }

// The examples a and b refer to each other, so following them has to stop by itself, and zz does
// not exist. The parameter "named" lists both dead ends before the one example that resolves.
const char* const kDocument = R"(
openapi: 3.0.0
components:
  examples:
    a: {$ref: '#/components/examples/b'}
    b: {$ref: '#/components/examples/a'}
    valued: {value: from-component}
  schemas:
    Limit: {type: integer, example: 9}
paths:
  /x:
    get:
      parameters:
        - {name: own_int, in: query, example: 5, schema: {type: integer}}
        - {name: schema_int, in: query, example: 5, schema: {type: integer, example: 7}}
        - {name: number, in: query, schema: {type: number, example: 5}}
        - {name: number_text, in: query, schema: {type: number, example: '5'}}
        - {name: string_number, in: query, example: 3, schema: {type: string}}
        - name: named
          in: query
          schema: {type: string}
          examples: {cycle: {$ref: '#/components/examples/a'}, missing: {$ref: '#/components/examples/zz'},
                     chained: {$ref: '#/components/examples/valued'}}
        - {name: items, in: query, schema: {type: array, items: {type: string, example: a}}}
        - {name: big, in: query, schema: {type: integer, format: int64, example: 9223372036854775807}}
        - {name: referenced, in: query, schema: {$ref: '#/components/schemas/Limit'}}
        - {name: bare, in: query, example: 1}
      responses: {}
)";

TEST(ParameterExamples, LiteralsByTypeWord) {
  const openapi::OpenApi document = testing::document(kDocument);
  const auto& parameters = document.paths.entry(0).second.get->parameters;
  std::vector<std::string> got;
  for (const openapi::Parameter& parameter : parameters) {
    got.push_back(parameter.name + "=" + text_of(parameter_example_literal(document, parameter, literal)));
  }
  // An integer example beside the schema gives nothing for own_int, whereas the schema's own 7 is
  // used for schema_int. The number 5 is written as 5.0, but the text '5' keeps its quotes. An
  // integer example does not serve a string parameter, and a parameter without a schema has no
  // literal.
  EXPECT_EQ(got, (std::vector<std::string>{"own_int=none", "schema_int=7", "number=5.0", "number_text='5'",
                                           "string_number=none", "named='from-component'", "items=['a']",
                                           "big=9223372036854775807!", "referenced=9", "bare=none"}));
}

TEST(ParameterExamples, FloatLiteralText) {
  EXPECT_EQ(float_literal_text("5"), "5.0");
  EXPECT_EQ(float_literal_text("+5"), "+5.0");
  // This is the lowest int64 and still gets its ".0". The next case is one above the highest int64
  // and stays as it was.
  EXPECT_EQ(float_literal_text("-9223372036854775808"), "-9223372036854775808.0");
  EXPECT_EQ(float_literal_text("9223372036854775808"), "9223372036854775808");
  EXPECT_EQ(float_literal_text("5.5"), "5.5");
  // A sign without digits is no integer, so nothing is appended.
  EXPECT_EQ(float_literal_text("-"), "-");
  EXPECT_EQ(float_literal_text(""), "");
}

// A number parameter's whole example is shown as a float and stands beside the float it reads as, so that readers of
// the value see what the text says; beyond 2^53 the digits shown are not the value's, which stays as it was.
TEST(ParameterExamples, FloatLiteralsKeepTheirValue) {
  const auto as_float = [](json::Value value) {
    // The optional is dereferenced unchecked, so this helper is only for values that have a Python
    // literal, as the numbers below do.
    return as_float_literal(*ExampleLiteral::of_python(value, false));
  };
  const ExampleLiteral five = as_float(json::Value::unsigned_integer(5));
  EXPECT_EQ(five.python, "5.0");
  EXPECT_EQ(five.value, json::Value::floating(5.0));
  EXPECT_EQ(as_float(json::Value::signed_integer(-3)).value, json::Value::floating(-3.0));
  const ExampleLiteral half = as_float(json::Value::floating(0.5));
  EXPECT_EQ(half.python, "0.5");
  EXPECT_EQ(half.value, json::Value::floating(0.5));
  const ExampleLiteral big = as_float(json::Value::unsigned_integer((std::uint64_t{1} << 53) + 1));
  // 2^53 + 1 is 9007199254740993, which no double can hold. It rounds to the even neighbour
  // 9007199254740992, so the text differs from the integer kept as the value.
  EXPECT_EQ(big.python, "9007199254740992.0");
  EXPECT_EQ(big.value, json::Value::unsigned_integer((std::uint64_t{1} << 53) + 1));
}

TEST(ParameterExamples, PlaceholderStrings) {
  const auto placeholder = [](std::string_view yaml) {
    const openapi::OpenApi document = testing::document(
        "openapi: 3.0.0\npaths:\n  /x:\n    get:\n      parameters: [{name: p, in: query, schema: " +
        std::string(yaml) + "}]\n      responses: {}\n");
    // The document lives only inside this lambda, so the text is returned as a string of its own.
    return text_of(placeholder_string_literal(document.paths.entry(0).second.get->parameters[0], literal));
  };
  EXPECT_EQ(placeholder("{type: string, minLength: 3}"), "\"foo\"");
  // An upper limit of 12 alone calls for no placeholder, while the limit of 4 below does.
  EXPECT_EQ(placeholder("{type: string, maxLength: 12}"), "none");
  EXPECT_EQ(placeholder("{type: string, maxLength: 4}"), "\"buzz\"");
  // "blackcurrant" has 12 letters, so two dots fill it up to the 14 asked for.
  EXPECT_EQ(placeholder("{type: string, minLength: 14}"), "\"blackcurrant..\"");
  EXPECT_EQ(placeholder("{type: string, minLength: 0, maxLength: 0}"), "\"\"");
  // A default goes before a made-up text and passes through the literal writer, hence the single
  // quotes.
  EXPECT_EQ(placeholder("{type: string, minLength: 3, default: given}"), "'given'");
  EXPECT_EQ(placeholder("{type: integer, minLength: 3}"), "none");
  // A length no real limit has gives no placeholder rather than a text of that size.
  EXPECT_EQ(placeholder("{type: string, minLength: 18446744073709551615}"), "none");
}

}  // namespace
}  // namespace tolvane::ir
