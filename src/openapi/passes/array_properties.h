// Properties written beside a declared array type, which constrain nothing in JSON Schema.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// In every schema of the document: a schema typed array (alone or beside null) loses its properties, so
// that it is read as the array of its items. Typed as a model, its SDK would refuse every array payload that
// the schema allows, `[]` included.
void drop_array_properties(OpenApi& document);

}  // namespace tolvane::openapi
