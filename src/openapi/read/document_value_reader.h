// Value-tree entry points for a whole document and the parts of its root: the components block and the global
// headers. On failure `out` is left unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/open_api.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// The document: an object by the root keys (document_field_from_key), an array by position (at most 18
// elements); null and every other kind fail with "expected struct OpenApi". `date_scalars` stays unset.
ReadStatus read_document_from_value(const json::Value& value, OpenApi& out);

// The components block (null fails with "expected struct Components"); each of its maps an object whose every
// entry, "x-" names included, is read as the map's record ("expected a map" for another kind).
ReadStatus read_components_from_value(const json::Value& value, Components& out);

// Null gives none; an array of headers, each with both `header` and `name` ("missing field `{}`").
ReadStatus read_global_headers_from_value(const json::Value& value,
                                          std::optional<std::vector<GlobalHeaderExtension>>& out);

}  // namespace tolvane::openapi
