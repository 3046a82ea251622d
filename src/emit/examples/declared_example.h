// Declared examples (the literals lowering kept, and values read from the document) read as example values of a
// type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "emit/examples/example_value.h"
#include "ir/types/example_literal.h"
#include "json/value.h"

namespace tolvane::emit::examples {

// A declared example: a literal lowering kept, or a value of the document (or a part of either). It is read from
// its value; its text is written only where the text itself is shown or compared.
class DeclaredExample {
 public:
  static DeclaredExample of_literal(const ir::ExampleLiteral& literal);
  static DeclaredExample of_value(const json::Value& value);

  // The text as shown: the literal's, or the value's compact JSON.
  const std::string& text() const;
  // The value a JSON reading of the text gives, told from the value.
  std::optional<json::Value> strict() const;
  // The value a reading of the text as JSON with True, False and None gives, told from the value.
  std::optional<json::Value> lenient() const;
  // Whether the text starts with the bracket of an array or an object.
  bool opens_with(char bracket) const;
  // Whether the text is a string between double quotes that starts with `prefix` (which needs no escape).
  bool is_string_starting_with(std::string_view prefix) const;
  // The string when the text is it between double quotes with no escape.
  std::optional<std::string_view> plain_string() const;
  // Whether the text is the string between double quotes that needs no escape.
  bool is_plain_string(std::string_view text) const;
  // Whether the text is a string between double quotes.
  bool is_double_quoted_string() const;
  // Whether the text is true or false as JSON writes them.
  std::optional<bool> json_boolean() const;
  // Whether the text is a signed 64-bit decimal integer.
  bool is_int64_integer() const;
  // Whether the text is a whole number followed by ".0", as JSON and Python write an integral float.
  bool is_whole_float() const;
  // The text cut at each ", " that parts the items or entries of a list or dict literal it writes, at any depth;
  // one piece for any other text.
  std::vector<std::string> one_line_pieces() const;
  // Whether the text is a string between single quotes; then the same string between double quotes.
  std::optional<std::string> single_quoted_as_double() const;
  // Whether the text is a JSON string holding a double quote and no single quote; then its Python literal.
  std::optional<std::string> single_quoted_from_json() const;

 private:
  DeclaredExample() = default;
  std::optional<json::Value> reading(bool python_constants) const;
  // What the Python literal reads as, part by part, with its lone integer's digits.
  std::optional<json::Value> python_read_back(bool python_constants) const;

  const std::string* literal_text_ = nullptr;
  mutable std::optional<std::string> written_;
  const json::Value* value_ = nullptr;
  ir::ExampleSpelling spelling_ = ir::ExampleSpelling::Json;
  ir::LoneIntegerDigits lone_integer_digits_ = ir::LoneIntegerDigits::Rounded;
};

// The declared example read as a value of the type; none when it does not fit, and the caller makes one up.
std::optional<ExampleValue> example_from_declared(ExampleContext& ctx, const ir::TypeRef& type,
                                                  const DeclaredExample& example);
std::optional<ExampleValue> example_from_literal(ExampleContext& ctx, const ir::TypeRef& type,
                                                 const ir::ExampleLiteral& literal);

// The example's text as it stands.
ExampleValue text_as_written(const DeclaredExample& example);

// A JSON value written as Python without looking at a type.
ExampleValue json_to_example(const json::Value& value, bool prefer_single_quotes);

// Nulls and empty arrays removed, recursively; none when the value itself is removed.
std::optional<json::Value> drop_nulls(const json::Value& value);

// A date-time text in UTC as "YYYY-MM-DDTHH:MM:SS+00:00"; a text that does not read gives a fixed date-time.
std::string normalise_date_time(std::string_view text);

}  // namespace tolvane::emit::examples
