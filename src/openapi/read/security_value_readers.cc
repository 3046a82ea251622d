// Value-tree entry points for security schemes, parameter locations and security requirements.
#include "openapi/read/security_value_readers.h"

#include "openapi/model/operation.h"
#include "openapi/read/value_reading.h"

namespace tolvane::openapi {

// Instantiates the security scheme reader for JSON value trees and builds the entry points on two
// routes. Reading by field applies that field's null policy before its kind sees the value;
// reading by kind does not. The variant functions rebuild the original JSON value and take the
// same routes, so both ways in give the same result.
template ReadStatus read_record<SecurityScheme, JsonValueSource>(JsonValueSource&, const json::Value*,
                                                                 SecurityScheme&);

ReadStatus read_security_scheme_from_value(const json::Value& value, SecurityScheme& out) {
  return read_kind_from_value<RecordOf<SecurityScheme>>(value, out);
}

ReadStatus read_security_scheme_type_from_value(const json::Value& value, SecuritySchemeType& out) {
  return read_field_from_value<SecurityScheme, "type">(value, out);
}

ReadStatus deserialize_parameter_location(const json::Value& value, ParameterLocation& out) {
  return read_kind_from_value<ParameterLocationKind>(value, out);
}

ReadStatus security_scheme_type_from_variant(std::string_view word, const json::Value* inner,
                                             SecuritySchemeType& out) {
  // With `inner` null the rebuilt value is the plain string; otherwise it is an object of one
  // entry, so the word `http` beside a JSON null becomes {"http": null}.
  return read_security_scheme_type_from_value(choice_as_value(word, inner), out);
}

ReadStatus parameter_location_from_variant(std::string_view word, const json::Value* inner, ParameterLocation& out) {
  return deserialize_parameter_location(choice_as_value(word, inner), out);
}

ReadStatus read_security_requirements_from_value(const json::Value& value,
                                                 std::optional<std::vector<SecurityRequirement>>& out) {
  // The field of Operation serves for any such list, so a null value follows that field's null
  // policy.
  return read_field_from_value<Operation, "security">(value, out);
}

}  // namespace tolvane::openapi
