// Removal of ignored items and the audience filter, applied to the loaded document.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Removes ignored parameters, then ignored operations, then every path item without operations, then the
// ignored component schemas, and finally ignored properties throughout the remaining schemas. Webhooks are
// not visited. Cannot fail.
void prune_ignored(OpenApi& document);

// Removes the ignored properties of the schema (and their names from a `required` list), then does the
// same in every subschema.
void drop_ignored_properties(Schema& schema);

// With a non-empty selection, keeps the operations whose audiences meet it (in strict mode operations
// without audiences go too), drops path items left empty and component schemas that no kept operation
// reaches. Cannot fail.
void filter_by_audience(OpenApi& document, const std::vector<std::string>& audiences, bool audience_strict);

// Adds to `names` the component-schema names the schema and its subschemas refer to: the whole text after
// "#/components/schemas/" of each `$ref` and of each discriminator mapping value, and, when it holds a "~",
// that text decoded as a pointer token (the key "a/b" is referred to as "a~1b").
void collect_schema_component_refs(const Schema& schema, std::set<std::string>& names);

}  // namespace tolvane::openapi
