// The canonical dump of the document model: every field of every record, made from the record tables, as
// deterministic JSON text. One object per record whose keys are the field names in declaration order; an
// unset optional field is null, an empty list [], an ordered map an object in its order, a raw JSON value
// itself, an enumeration the name of its variant.
#pragma once

#include <string>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// The dump of a whole document as a JSON value.
json::Value canonical_dump_value(const OpenApi& document);

// The dump as text: two spaces of indentation per level, one member or element per line, ": " between a
// key and its value, "{}" and "[]" for empty collections, and a final line feed.
std::string canonical_dump(const OpenApi& document);

// The text form of an already built dump value.
std::string canonical_dump_text(const json::Value& value);

}  // namespace tolvane::openapi
