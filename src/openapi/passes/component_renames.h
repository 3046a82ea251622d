// Renaming of component schemas: new keys in place, and every reference to a renamed component rewritten.
#pragma once

#include <string>

#include "json/ordered_map.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Old component name to new component name; each old name once.
using SchemaRenames = json::OrderedMap<std::string, std::string>;

// Rebuilds `components.schemas` with the new keys (each entry keeps its place; when two entries claim one
// key the first keeps it and the later schema is dropped), then rewrites the references of every schema
// place and of every path item of `webhooks`. Does nothing when the map is empty.
void rename_component_schemas(OpenApi& document, const SchemaRenames& renames);

// The `$ref` and the discriminator mapping values of the schema and of every subschema.
void rewrite_schema_refs(Schema& schema, const SchemaRenames& renames);

// rewrite_schema_refs over the schemas of one path item, in the order of its schema places.
void rewrite_path_item_refs(PathItem& item, const SchemaRenames& renames);

// "#/components/schemas/{name}{rest}" becomes "#/components/schemas/{new}{rest}" when the name as written,
// or else the name decoded as a pointer token, is a key of the map. Each text is looked up once: renames are
// never chained.
void rewrite_schema_ref(const SchemaRenames& renames, std::string& text);

}  // namespace tolvane::openapi
