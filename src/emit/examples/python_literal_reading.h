// What a Python literal of a value reads back as when a snippet reads it as JSON (or as JSON with True, False and
// None), told from the value it was written from rather than by reading its text.
#pragma once

#include <cstdint>
#include <optional>

#include "json/value.h"

namespace tolvane::emit::examples {

enum class LiteralReading : std::uint8_t {
  Value,    // the value itself
  Nothing,  // no value: a text between single quotes or with a \x escape, float("inf"), a constant where JSON has none
  Text,     // only the text tells: an integer beyond 2^53 is written with the digits of the nearest double
};

// How `naming::python_literal` text of the value reads; `python_constants` lets True, False and None read.
LiteralReading python_literal_reading(const json::Value& value, bool python_constants);

// What the `naming::python_literal` text of the value reads as, part by part: an integer past 2^53 as the
// JavaScript number's digits it is written with, a text as itself unless its literal takes single quotes or an
// escape JSON lacks; none when any part reads as nothing.
std::optional<json::Value> python_literal_read_back(const json::Value& value, bool python_constants);

// The integer a JavaScript number's digits of the integer read as.
json::Value js_rounded_integer(const json::Value& integer);

}  // namespace tolvane::emit::examples
