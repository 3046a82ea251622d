// Pass 12: references that point inside a component schema become a copy of the schema they point to.
#pragma once

#include <cstddef>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Copies nest at most `max_depth` deep and hold at most `max_copied_schemas` schema objects in all; a
// reference met beyond either stays a reference, so documents whose references multiply give a bounded
// result.
struct PropertyRefLimits {
  std::size_t max_depth = 64;
  std::size_t max_copied_schemas = 250'000;
};

void inline_schema_property_refs(OpenApi& document, PropertyRefLimits limits);
inline void inline_schema_property_refs(OpenApi& document) { inline_schema_property_refs(document, {}); }

}  // namespace tolvane::openapi
