// The example value of a path, query or header parameter for usage snippets, written as a Python literal,
// and a made-up string when the document gives none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ir/types/example_literal.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The writer of Python literals, with exact digits for integers beyond the 64-bit range when the flag is
// set; emission supplies it, lowering only decides what to write.
using PythonLiteralWriter = std::function<std::optional<ExampleLiteral>(const json::Value& value, bool int64)>;

// A named example's value, following references into "#/components/examples/" (none on a cycle, a missing
// target or any other reference).
const json::Value* resolve_example(const openapi::OpenApi& document, const openapi::ParameterExample& example);

// The example the document gives: a parameter's own example counts only for string parameters; otherwise
// the schema's, else its referenced component's.
const json::Value* parameter_example_value(const openapi::OpenApi& document, const openapi::Parameter& parameter);

// That example as a literal (an array's item example as a one-element list); number parameters as floats.
std::optional<ExampleLiteral> parameter_example_literal(const openapi::OpenApi& document,
                                                     const openapi::Parameter& parameter,
                                                     const PythonLiteralWriter& literal);

// ".0" appended to an integer literal that fits a signed 64-bit integer; anything else unchanged.
std::string float_literal_text(std::string_view text);

// The example with its text as `float_literal_text` writes it, and its value a float where the text became one.
ExampleLiteral as_float_literal(ExampleLiteral example);

// A string literal that fits the parameter's length limits, or its string default.
std::optional<ExampleLiteral> placeholder_string_literal(const openapi::Parameter& parameter,
                                                      const PythonLiteralWriter& literal);

}  // namespace tolvane::ir
