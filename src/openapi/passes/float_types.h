// The type word "float", which OpenAPI does not have, read as "number".
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// In the schema and every subschema: a type "float" (alone or as list entries, exact text) becomes
// "number", and the schema loses its `format`.
void rewrite_float_type(Schema& schema);

// rewrite_float_type on every schema place.
void rewrite_float_types(OpenApi& document);

}  // namespace tolvane::openapi
