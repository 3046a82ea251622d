// Reading a whole JSON document into a raw value with the members of its largest objects read beside each other.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"

namespace tolvane::openapi::json_text {

// The place of an object by its keys from the outermost object ({"components", "schemas"}).
using ObjectPlace = std::vector<std::string_view>;

// As read_raw_value(reader, number_value, notes) over a document whose outermost value is an object, except
// that the values of the members of the objects at `apart` are read on cursors of their own, many at once, so
// `number_value` is called from several threads. A value other than an object at one of those places is read
// whole. Nothing when the text does not read so, or has a key written twice in the outermost object or one
// leading to `apart`: a read in one pass then gives its tree or its error. The cursor is left after the value,
// as read_raw_value leaves it.
std::optional<json::Value> read_raw_document_apart(JsonTextReader& reader, std::span<const ObjectPlace> apart,
                                                   const NumberValue& number_value, RawReadNotes& notes);

}  // namespace tolvane::openapi::json_text
