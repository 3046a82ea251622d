// Pass 12: references that point inside a component schema become a copy of the schema they point to.
#pragma once

#include <cstddef>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Copies nest at most this deep and hold at most this many schema objects in all; a reference met beyond
// either stays a reference, so documents whose references multiply give a bounded result.
inline constexpr std::size_t kMaxPropertyRefDepth = 64;
inline constexpr std::size_t kMaxPropertyRefCopies = 1'000'000;

void inline_schema_property_refs(OpenApi& document);

}  // namespace tolvane::openapi
