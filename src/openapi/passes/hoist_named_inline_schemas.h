// Inline schemas that carry a type name become component schemas of that name (or refer to an
// equal one that already exists) and are replaced by a reference.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "json/ordered_map.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Type name to the comparison form of the schema that claimed it and, for names that are no component yet,
// the schema to add under it. Replacing the pair of a name keeps its place.
using NameRegistry = json::OrderedMap<std::string, std::pair<Schema, std::optional<Schema>>>;

void hoist_named_inline_schemas(OpenApi& document);

// Hoists, reuses or keeps one schema; see the pass.
void hoist_named_inline_schema(Schema& schema, NameRegistry& registry);

// hoist_named_inline_schema on every schema below the given one (never on the schema itself).
void hoist_named_inline_subschemas(Schema& schema, NameRegistry& registry);

// A deep copy without the two type-name fields.
Schema clone_without_type_names(const Schema& schema);

}  // namespace tolvane::openapi
