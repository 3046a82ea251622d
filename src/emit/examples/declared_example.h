// Declared examples (Python literal text or compact JSON text) read as example values of a type.
#pragma once

#include <optional>
#include <string_view>

#include "emit/examples/example_value.h"
#include "json/value.h"

namespace tolvane::emit::examples {

// The declared example read as a value of the type; none when it does not fit, and the caller makes one up.
std::optional<ExampleValue> example_from_literal(ExampleContext& ctx, const ir::TypeRef& type, std::string_view text);

// A JSON value written as Python without looking at a type.
ExampleValue json_to_example(const json::Value& value, bool prefer_single_quotes);

// Python literal text read as JSON: JSON text, or JSON with True, False and None outside strings.
std::optional<json::Value> literal_to_json(std::string_view text);

// Nulls and empty arrays removed, recursively; none when the value itself is removed.
std::optional<json::Value> drop_nulls(const json::Value& value);

// A date-time text in UTC as "YYYY-MM-DDTHH:MM:SS+00:00"; a text that does not read gives a fixed date-time.
std::string normalise_date_time(std::string_view text);

}  // namespace tolvane::emit::examples
