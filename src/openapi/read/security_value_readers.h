// Value-tree entry points for security: schemes with their type, parameter locations, and security
// requirement lists. On failure `out` is left unchanged.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/model/oauth_flows.h"
#include "openapi/model/parameter_location.h"
#include "openapi/model/security_requirement.h"
#include "openapi/model/security_scheme.h"
#include "openapi/model/security_scheme_type.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// A security scheme: an object by its keys, an array by position (at most 14 elements); null and every other
// kind fail with "expected struct SecurityScheme".
ReadStatus read_security_scheme_from_value(const json::Value& value, SecurityScheme& out);

// A named choice (`type` of a scheme, `in` of a parameter or scheme): a string is the word; an object of one
// entry names it by its key, and the entry's value must be null ("expected unit"). An object of another size
// fails with "invalid value: map, expected map with a single key"; null and every other kind with
// "expected string or map". Words outside the table give Other.
ReadStatus read_security_scheme_type_from_value(const json::Value& value, SecuritySchemeType& out);
ReadStatus deserialize_parameter_location(const json::Value& value, ParameterLocation& out);
// The two parts of a choice already taken apart: the word, and the value beside it when the choice was an
// object (nullptr when it was a string). Only that value can fail.
ReadStatus security_scheme_type_from_variant(std::string_view word, const json::Value* inner,
                                             SecuritySchemeType& out);
ReadStatus parameter_location_from_variant(std::string_view word, const json::Value* inner, ParameterLocation& out);

// `security` of the document or an operation: null gives none; an array of objects mapping scheme names to
// arrays of scope strings.
ReadStatus read_security_requirements_from_value(const json::Value& value,
                                                 std::optional<std::vector<SecurityRequirement>>& out);

}  // namespace tolvane::openapi
