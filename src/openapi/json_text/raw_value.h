// Raw JSON values read from JSON text: examples, defaults and extension values kept as they are written.
#pragma once

#include <cstddef>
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

// What a read saw that its tree no longer shows, or that only a walk of the whole tree would find out.
struct RawReadNotes {
  bool outermost_key_repeated = false;  // a key of the outermost object written more than once
  bool extension_key = false;           // a key "x-..." in any object
  std::size_t values = 0;               // the values read, containers and replaced ones included
};

// As read_raw_value with `number_value`, noting what it saw in `notes`.
JsonTextResult<json::Value> read_raw_value(JsonTextReader& reader, const NumberValue& number_value,
                                           RawReadNotes& notes);

// As read_raw_value, but the literal null gives no value (an absent field) instead of a JSON null.
JsonTextResult<std::optional<json::Value>> read_optional_raw_value(JsonTextReader& reader);

}  // namespace tolvane::openapi::json_text
