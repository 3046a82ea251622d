/*
 * Builds examples as a pair of Python text and the JSON value behind it, tagged with how the text
 * spells the value. The three factories differ in which writer makes the text, and only the Python
 * literal can fail. `in_list` then wraps text and value together, so the two stay in step.
 */
#include "ir/types/example_literal.h"

#include <utility>

#include "json/json_writer.h"
#include "naming/python_literal.h"

namespace tolvane::ir {

ExampleLiteral ExampleLiteral::of_json(json::Value value) {
  std::string text = json::write_compact(value);
  return ExampleLiteral{std::move(text), std::move(value), ExampleSpelling::Json};
}

std::optional<ExampleLiteral> ExampleLiteral::of_python(const json::Value& value, bool exact_int64) {
  std::optional<std::string> text = naming::python_literal_int64(value, exact_int64);
  if (!text) return std::nullopt;
  // An int64 field's integer past 2^53 keeps its own digits where a JavaScript number's would differ.
  const bool exact = value.is_integer() && *text != naming::python_literal(value);
  return ExampleLiteral{std::move(*text), value, ExampleSpelling::Python,
                        exact ? LoneIntegerDigits::Exact : LoneIntegerDigits::Rounded};
}

ExampleLiteral ExampleLiteral::of_quoted_text(std::string text) {
  // Quoted first, because the next line moves `text` away.
  std::string python = naming::quote_python_text(text);
  return ExampleLiteral{std::move(python), json::Value::text(std::move(text)), ExampleSpelling::QuotedText};
}

// Changes the example in place, so `spelling` and `lone_integer_digits` carry over to the list.
std::optional<ExampleLiteral> in_list(std::optional<ExampleLiteral> example) {
  if (!example) return std::nullopt;
  example->python = "[" + example->python + "]";
  json::Array items;
  items.push_back(std::move(example->value));
  example->value = json::Value::array(std::move(items));
  return example;
}

}  // namespace tolvane::ir
