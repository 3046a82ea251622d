// The value a scalar schema holds, read from its type word, its format and its boolean type extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "openapi/model/schema.h"

namespace tolvane::openapi {

enum class ScalarKind : std::uint8_t {
  Text,
  Date,      // a "date" string
  DateTime,  // a "date-time" string
  Bytes,     // a "binary" string
  AnyValue,  // a "json-string" string: the JSON value it holds, of any type
  Float,
  Int,        // an integer, or a number with format "int32" or "uint64"
  Int64,      // an integer or number with format "int64"
  Bool,
  TrueOnly,   // a boolean marked "literal<true>"
  FalseOnly,  // a boolean marked "literal<false>"
};

// The kind for the type word "string", "number", "integer" or "boolean" of `schema`; none for any other word.
std::optional<ScalarKind> scalar_kind(const Schema& schema, std::string_view word);

}  // namespace tolvane::openapi
