// Schema words that read as nothing: a `type` that is no JSON Schema type, a `format` with no `type` beside it, and
// `required: true` on a property. Each would give typing.Any or no requirement without a word.
#pragma once

#include <string>

#include "base/warning.h"
#include "json/value.h"

namespace tolvane::openapi {

// Appends one warning per such word of `schema` (a schema object as written), placed at `place`
// ("components/schemas/Item/properties/quantity"), with the word that would be read.
void append_schema_word_warnings(const json::Object& schema, const std::string& place, base::Warnings& warnings);

}  // namespace tolvane::openapi
