// Raw JSON values read from JSON text: examples, defaults and extension values kept as they are written.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "json/value.h"
#include "openapi/json_text/json_text_reader.h"

namespace tolvane::openapi::json_text {

// One value of any shape: objects become ordered maps (a repeated key keeps its first place and takes the later
// value), arrays keep their order, numbers are classified and converted, strings decoded. Every array and
// object inside takes a nesting level.
JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader);

// Gives the value of a number from its text as written and the value that read_raw_value reads from it.
using NumberValue = std::function<json::Value(std::string_view written, json::Value read)>;

// As read_raw_value, with each number's value given by `number_value`.
JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value);

// As read_raw_value with `number_value`; `outermost_key_repeated` tells whether a key of the outermost object
// was written more than once, which the tree no longer shows.
JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value,
                                           bool& outermost_key_repeated);

// As read_raw_value, but the literal null gives no value (an absent field) instead of a JSON null.
JsonTextResult<std::optional<json::Value>> read_optional_raw_value(JsonTextReader& reader);

}  // namespace tolvane::openapi::json_text
