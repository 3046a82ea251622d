// Value-tree entry points for schemas and their parts, and for the untagged forms that hold no schema: each
// reads one JSON value (referenced documents, pieces of the raw document) by the same tables as the text
// readers. A reader returns the value or one error without position; on failure `out` is left unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/base_path.h"
#include "openapi/model/schema.h"
#include "openapi/model/sdk_group_name.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// ---- Schemas ---------------------------------------------------------------------------------------------

// A schema record: an object by the schema keys, an array by position (at most 50 elements); null and every
// other kind fail with "invalid type: {shown}, expected struct Schema" (a null schema is no empty schema).
ReadStatus read_schema_from_value(const json::Value& value, Schema& out);
// A schema node of any shape: an object as above, a string names a type, anything else (null, a boolean, a
// number, an array) degrades to the malformed schema. Fails only through an object.
ReadStatus read_maybe_schema_from_value(const json::Value& value, Schema& out);
// `required`: never fails (see required_list_from_value).
RequiredList read_required_list_from_value(const json::Value& value);
// `$defs`: the map of schema nodes, or an empty map when anything inside fails. Never fails.
SchemaMap read_lenient_defs_from_value(const json::Value& value);
// `examples`: null none, an array its items, an object its named examples' values, else that one value.
std::vector<json::Value> read_examples_from_value(const json::Value& value);

// ---- Untagged forms ----------------------------------------------------------------------------------------

// `type`: a string or an array of strings, else "data did not match any variant of untagged enum TypeField"
// (null included: the schema readers take a null `type` as absent before they get here).
ReadStatus read_type_field_from_value(const json::Value& value, TypeField& out);

}  // namespace tolvane::openapi
