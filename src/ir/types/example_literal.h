// An example as lowering keeps it: the Python text a usage snippet may show as it stands, beside the JSON value the
// text was written from, which the snippet builder takes apart instead of reading the text again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"

namespace tolvane::ir {

// How the text spells the value; what a reader may take from the value alone depends on it.
enum class ExampleSpelling : std::uint8_t {
  Json,        // the value's JSON text (lowering writes it compact)
  Python,      // the value's Python literal (`naming::python_literal`), possibly with ".0" after a whole number
  QuotedText,  // a text value as `naming::quote_python_text` writes it
};

// The digits a Python literal writes for an integer past 2^53 that stands alone (or as a list's one item).
enum class LoneIntegerDigits : std::uint8_t {
  Rounded,       // a JavaScript number's, as for any other integer
  Exact,         // its own (an int64 field's)
  RoundedFloat,  // a JavaScript number's with ".0" after them (a number field's)
};

struct ExampleLiteral {
  std::string python;
  json::Value value;
  ExampleSpelling spelling = ExampleSpelling::Json;
  LoneIntegerDigits lone_integer_digits = LoneIntegerDigits::Rounded;

  static ExampleLiteral of_json(json::Value value);
  // The Python literal, integers of an int64 field with their exact digits; none for a value that holds a null.
  static std::optional<ExampleLiteral> of_python(const json::Value& value, bool exact_int64);
  static ExampleLiteral of_quoted_text(std::string text);

  // Whether it is the JSON null (which an example object may give a property).
  bool is_null() const { return spelling == ExampleSpelling::Json && value.is_null(); }

  // Two examples are the same when they are written the same.
  friend bool operator==(const ExampleLiteral& a, const ExampleLiteral& b) { return a.python == b.python; }
};

// The example as the one item of a list.
std::optional<ExampleLiteral> in_list(std::optional<ExampleLiteral> example);

}  // namespace tolvane::ir
