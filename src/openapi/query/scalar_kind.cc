// The value a scalar schema holds, read from its type word, its format and its boolean type extension.
#include "openapi/query/scalar_kind.h"

namespace tolvane::openapi {

namespace {

// Maps a type word to a ScalarKind, with the format refining strings, numbers and integers and the
// type extension refining booleans, and an unlisted format falling back to Text, Float or Int.
ScalarKind number_kind(std::string_view format) {
  if (format == "int32" || format == "uint64") return ScalarKind::Int;
  if (format == "int64") return ScalarKind::Int64;
  return ScalarKind::Float;
}

}  // namespace

std::optional<ScalarKind> scalar_kind(const Schema& schema, std::string_view word) {
  const std::string_view format = schema.format ? std::string_view(*schema.format) : std::string_view();
  if (word == "string") {
    if (format == "date") return ScalarKind::Date;
    if (format == "date-time") return ScalarKind::DateTime;
    if (format == "binary") return ScalarKind::Bytes;
    if (format == "json-string") return ScalarKind::AnyValue;
    return ScalarKind::Text;
  }
  if (word == "number") return number_kind(format);
  // "uint64" needs no case here: it falls to Int, the kind number_kind gives it too.
  if (word == "integer") return format == "int64" ? ScalarKind::Int64 : ScalarKind::Int;
  if (word == "boolean") {
    const std::optional<TypeExtension>& extension = schema.type.pick();
    // An unset extension equals neither constant, so a boolean without one falls through to Bool.
    if (extension == TypeExtension::True) return ScalarKind::TrueOnly;
    if (extension == TypeExtension::False) return ScalarKind::FalseOnly;
    return ScalarKind::Bool;
  }
  return std::nullopt;
}

}  // namespace tolvane::openapi
