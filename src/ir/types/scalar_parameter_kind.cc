// The primitive a scalar parameter schema lowers to.
#include "ir/types/scalar_parameter_kind.h"

#include <string_view>

#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

// Maps a schema's first type word other than null, refined by its format, to a primitive and a
// flag that is true for recognised string formats. A schema without such a word, or with another
// one such as array or object, gives none.
std::optional<std::pair<PrimitiveKind, bool>> scalar_parameter_kind(const openapi::Schema& schema) {
  const std::optional<std::string_view> type = openapi::first_non_null_type(schema);
  if (!type) return std::nullopt;
  const std::string_view format = schema.format ? std::string_view(*schema.format) : std::string_view();
  const bool has_format = schema.format.has_value();
  if (*type == "integer") {
    return std::pair{has_format && format == "int64" ? PrimitiveKind::Int64 : PrimitiveKind::Int, false};
  }
  if (*type == "boolean") return std::pair{PrimitiveKind::Bool, false};
  if (*type == "number") {
    // An integer format outweighs the word number: number with int64 gives Int64, with uint64 Int,
    // and with double Float.
    if (has_format && format == "int64") return std::pair{PrimitiveKind::Int64, false};
    if (has_format && (format == "int32" || format == "uint64")) return std::pair{PrimitiveKind::Int, false};
    return std::pair{PrimitiveKind::Float, false};
  }
  if (*type == "string") {
    if (!has_format) return std::pair{PrimitiveKind::Str, false};
    if (format == "date") return std::pair{PrimitiveKind::Date, false};
    if (format == "date-time") return std::pair{PrimitiveKind::DateTime, false};
    // The flag does not mean that the format changed the primitive: date and date-time change it
    // and leave the flag false.
    if (format == "binary") return std::pair{PrimitiveKind::Bytes, true};
    for (const std::string_view known : {"uri", "uuid", "byte", "ipv4", "email", "hostname", "password"}) {
      if (format == known) return std::pair{PrimitiveKind::Str, true};
    }
    return std::pair{PrimitiveKind::Str, false};
  }
  return std::nullopt;
}

}  // namespace tolvane::ir
