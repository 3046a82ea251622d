// Reading schema nodes of any shape (MaybeSchemaKind): a mapping is a schema object, a bare text names a type,
// and any other node degrades to the malformed schema (the non-finite floats name the types ".inf", "-.inf" and
// ".nan").
#pragma once

#include <optional>
#include <string_view>

#include "openapi/model/schema.h"
#include "openapi/read/read_error.h"
#include "openapi/read/scalar_rules.h"
#include "openapi/read/source_interface.h"

namespace tolvane::yaml {
class Node;
}  // namespace tolvane::yaml

namespace tolvane::openapi {

inline constexpr std::string_view kMaybeSchemaExpecting = "a schema object or a non-object value to degrade";

template <class Src>
ReadStatus MaybeSchemaKind::read(Src& src, SourceValue<Src> value, Schema& out) {
  switch (src.shape(value)) {
    case Shape::Mapping:
      return read_record(src, value, out);
    case Shape::Sequence:
      out = malformed_schema();
      return skip_sequence(src, value);  // the elements are not read as schemas
    default:
      break;
  }
  TypedScalar scalar;
  TOLVANE_READ_TRY(src.read_any_scalar(value, kMaybeSchemaExpecting, scalar));
  if (scalar.kind == TypedScalar::Kind::Text) {
    out = schema_of_type(scalar.text);
  } else if (scalar.kind == TypedScalar::Kind::Float && is_non_finite(scalar.float_value)) {
    out = schema_of_type(canonical_non_finite(scalar.float_value));
  } else {
    out = malformed_schema();
  }
  return {};
}

// A schema node of any shape, read from YAML (a property value of `properties`).
ReadStatus read_maybe_schema_from_yaml(yaml::Node node, Schema& out);
// The optional form (a parameter's `schema`, a schema's `items`): a null node gives none.
ReadStatus read_optional_maybe_schema_from_yaml(yaml::Node node, std::optional<Schema>& out);
// `x-tolvane-type` / `x-vorn-type`: a null node gives none; otherwise the text rule and an exact comparison.
ReadStatus read_type_extension_from_yaml(yaml::Node node, std::optional<TypeExtension>& out);

}  // namespace tolvane::openapi
